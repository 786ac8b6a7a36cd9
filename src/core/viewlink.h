// A link to a view of the web page: the fragment of the page's address that
// opens the page on the view a picture shows, and on its data set.
//
//   alfa=20&beta=30&x1=-300&x2=300&y1=-300&join=0.5&patches=-150_-150_0_..._150
//
// The five texts as the panel holds them; "join" with K unless it is 1;
// "patches" with the 72 coordinates of the data set in file order, exactly,
// joined by "_", unless they are the program's own. Values are
// percent-encoded as a page's script encodes an address's component; on
// reading, "+" is also a space and fields of other names are passed over.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "panel.h"
#include "patchdata.h"

// A link holds at most this many bytes (64 KB): far more than a view with
// its data needs, and an address this long opens in every browser.
inline constexpr std::size_t MaxViewLinkBytes = std::size_t{64} * 1024;

// What a link opens.
struct TViewLink {
  // The texts it gives (alfa, beta, x1, x2, y1); the top y bound never.
  TGivenTexts Texts;
  // The data set, when it names one ("join" or "patches"): the program's own
  // points unless "patches" gives others, K = 1 unless "join" gives another.
  std::optional<TPatchData> Data;

  // It names nothing: the page opens as the program starts.
  bool Empty() const;
};

// Reads a link's fragment (the text after "#"). A link that does not read
// gives nothing, and Why says in one line what is wrong.
std::optional<TViewLink> ReadViewLink(std::string_view Fragment, std::string& Why);

// The link to the view of these texts on this data set.
std::string ViewLinkText(const TPanelTexts& Texts, const TPatchData& Data);

// The picture file formats and how a file name or a format name picks one.
#pragma once

#include <QString>
#include <optional>
#include <span>

enum class TPictureFormat { Png, Svg, Pdf, Gif };

// "png", "svg", "pdf" or "gif", as --format and file extensions spell them.
QString FormatName(TPictureFormat Format);

// A format name, in any case; nothing for any other text.
std::optional<TPictureFormat> FormatNamed(const QString& Name);

// The format the file name's extension names (".png", ".SVG", ...);
// nothing when the name has no extension or another one.
std::optional<TPictureFormat> FormatOfFileName(const QString& FileName);

// Every format's name, in the order of the enumeration.
std::span<const TPictureFormat> PictureFormats();

// ".png, .svg, .pdf or .gif": every format's extension, for messages.
QString FormatExtensions();
// "png, svg, pdf or gif": every format's name, for messages.
QString FormatNames();

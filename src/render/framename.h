// The file name of each frame when the angles run over ranges: --out holds
// one printf-style field for the frame number ("frame-%03d.png").
#pragma once

#include <optional>
#include <string>

class TFramePattern {
public:
  // Accepts exactly one field of the form %d, %Nd, %0Nd or %-Nd (N from 1
  // to 99) and any other text, in which "%%" stands for "%". Anything else
  // gives nothing and says why in Why.
  static std::optional<TFramePattern> Parse(const std::string& Pattern, std::string& Why);

  std::string Name(int Frame) const;

private:
  std::string Before, After;  // the text around the field, "%%" undone
  char Flag = 0;              // 0, '0' or '-'
  int Width = 0;              // 0: no width
};

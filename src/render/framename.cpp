/*
 * Splits a file name pattern into the text before and after its frame number field, then makes
 * each frame's name by joining the two around the padded number. Parse checks the whole pattern
 * first, so Name has no failure to report.
 */
#include "framename.h"

std::optional<TFramePattern> TFramePattern::Parse(const std::string& Pattern,
                                                  std::string& Why) {
  TFramePattern p;
  int fields = 0;
  for (std::size_t i = 0; i < Pattern.size(); ++i) {
    std::string& text = fields == 0 ? p.Before : p.After;
    if (Pattern[i] != '%') {
      text += Pattern[i];
      continue;
    }
    std::size_t k = i + 1;
    if (k < Pattern.size() && Pattern[k] == '%') {
      text += '%';
      i = k;
      continue;
    }
    char flag = 0;
    if (k < Pattern.size() && (Pattern[k] == '0' || Pattern[k] == '-')) flag = Pattern[k++];
    int width = 0, digits = 0;
    // Stops after three digits: enough to refuse a width over 99, and too few to overflow.
    while (k < Pattern.size() && Pattern[k] >= '0' && Pattern[k] <= '9' && digits < 3) {
      width = 10 * width + (Pattern[k++] - '0');
      ++digits;
    }
    // A flag needs a width of 1 to 99 after it: %03d passes with flag 0 and width 3, while %0d,
    // %00d and %100d are refused.
    const bool widthOk = digits == 0 ? flag == 0 : digits <= 2 && width >= 1;
    if (!widthOk || k >= Pattern.size() || Pattern[k] != 'd') {
      const std::string field = Pattern.substr(i, k + 1 - i);
      Why = "'" + field +
            "' in the file name is not a frame number field; use one %d, %Nd or %0Nd "
            "(and %% for a percent sign)";
      return std::nullopt;
    }
    if (++fields > 1) {
      Why = "the file name holds more than one frame number field";
      return std::nullopt;
    }
    p.Flag = flag;
    p.Width = width;
    i = k;
  }
  if (fields == 0) {
    Why = "a range of angles needs one frame number field in --out, such as frame-%03d.png";
    return std::nullopt;
  }
  return p;
}

std::string TFramePattern::Name(int Frame) const {
  // Formatted here rather than by printf, so the user's text is never a
  // format string.
  std::string number = std::to_string(Frame);
  const std::size_t width = static_cast<std::size_t>(Width);
  if (number.size() < width) {
    const std::size_t pad = width - number.size();
    // Zeros go after a minus sign: -5 becomes "-05" with %03d, but " -5" with %3d.
    if (Flag == '-')
      number.append(pad, ' ');
    else
      number.insert(Frame < 0 && Flag == '0' ? 1 : 0, pad, Flag == '0' ? '0' : ' ');
  }
  return Before + number + After;
}

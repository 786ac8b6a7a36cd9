/*
 * Builds JSON by appending: strings are escaped byte by byte, while list values are joined as
 * given, so they must arrive encoded.
 */
#include "json.h"


std::string JsonString(std::string_view Text) {
  std::string out = "\"";
  for (const char c : Text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Without the cast, UTF-8 bytes would be negative where char is signed, and be escaped.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += "0123456789abcdef"[c >> 4];
          out += "0123456789abcdef"[c & 15];
        } else {
          out += c;
        }
    }
  }
  return out + '"';
}

TJsonList& TJsonList::Add(std::string_view Value) {
  // Size 1 is the opening bracket alone: no comma yet.
  if (Text.size() > 1) Text += ',';
  Text += Value;
  return *this;
}

TJsonList& TJsonList::Add(std::string_view Name, std::string_view Value) {
  if (Text.size() > 1) Text += ',';
  Text += JsonString(Name);
  Text += ':';
  Text += Value;
  return *this;
}

// JSON text for what the page's C++ hands to the page's script: texts as
// JSON strings, and objects and arrays put together member by member.
#pragma once

#include <string>
#include <string_view>

// Text as a JSON string, quoted, with quotes, backslashes and control
// characters escaped; other UTF-8 passes as it is.
std::string JsonString(std::string_view Text);

// An object or array being written: members are added in order, each value
// already JSON text; Close gives the whole.
class TJsonList {
public:
  explicit TJsonList(char Open) : Text(1, Open), Closer(Open == '{' ? '}' : ']') {}
  // An array's next element.
  TJsonList& Add(std::string_view Value);
  // An object's next member.
  TJsonList& Add(std::string_view Name, std::string_view Value);
  std::string Close() const { return Text + Closer; }

private:
  std::string Text;
  char Closer;
};

#include "driver/options.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(SizeLimitValue, AcceptsExactlyThePlainDecimalForms) {
  struct Case {
    const char* digits;
    bool accepted;
    std::int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"500", true, 500},
      {"2147483647", true, 2147483647},
      {"", false, 0},
      {"007", false, 0},
      {"+5", false, 0},
      {"-0", false, 0},
      {"-5", false, 0},
      {"2147483648", false, 0},
      {"99999999999", false, 0},
      {"IMUM", false, 0},
      {"12X", false, 0},
      {" 1", false, 0},
  };
  for (const Case& c : cases) {
    std::int32_t value = -7;
    EXPECT_EQ(size_limit_value(c.digits, value), c.accepted) << '"' << c.digits << '"';
    // A refused number leaves the limit alone.
    EXPECT_EQ(value, c.accepted ? c.value : -7) << c.digits;
  }
}

// Every token NEXT_TOKEN cuts off one parameter's text, in order.
std::vector<std::string> tokens_of(const char* text) {
  std::vector<std::string> tokens;
  Str255 rest(text);
  while (!rest.empty()) {
    Str255 head;
    NEXT_TOKEN(rest, head, rest);
    if (!head.empty()) tokens.push_back(head.str());
  }
  return tokens;
}

TEST(NextToken, CutsAtSlashesAndAtSpacesBeforeAnOption) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"/S/H/MAX500", {"/S", "/H", "/MAX500"}},
      {"*.TXT/S", {"*.TXT", "/S"}},
      {"//S", {"/", "/S"}},
      {"A/", {"A", "/"}},
      {"+OUT.TXT/AA", {"+OUT.TXT", "/AA"}},
      // A space belongs to the name unless "/" or "+" follows it.
      {"C:\\MY DIR\\*.*", {"C:\\MY DIR\\*.*"}},
      {"C:\\PROGRAM FILES\\*.TXT /S", {"C:\\PROGRAM FILES\\*.TXT", "/S"}},
      {"/S /H /V", {"/S", "/H", "/V"}},
      {"/S   /H", {"/S", "/H"}},
      {"C:\\A B +C:\\MY REPORTS\\OUT.TXT /AS", {"C:\\A B", "+C:\\MY REPORTS\\OUT.TXT", "/AS"}},
      {"+C:\\MY REPORTS\\OUT.TXT", {"+C:\\MY REPORTS\\OUT.TXT"}},
      {"A  B", {"A  B"}},
      {"/MAX 100", {"/MAX 100"}},
      {"A/ B", {"A", "/ B"}},
      // No token begins or ends with a space; spaces alone are no token.
      {"  FOTO 2024  ", {"FOTO 2024"}},
      {" /S", {"/S"}},
      {"A /", {"A", "/"}},
      {" ", {}},
      {"   ", {}},
      {"", {}},
      {"A", {"A"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tokens_of(c.text), c.tokens) << '"' << c.text << '"';
  }
}

TEST(NextToken, ALongParameterKeepsEveryCharacter) {
  // 250 characters of name with spaces in it, then " /S": nothing is lost.
  std::string name = "C:\\" + std::string(120, 'A') + " " + std::string(126, 'B');
  EXPECT_EQ(tokens_of((name + " /S").c_str()), (std::vector<std::string>{name, "/S"}));
}

}  // namespace

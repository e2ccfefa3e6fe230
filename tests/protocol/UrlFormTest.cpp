/*
 * Builds forms field by field, encodes them and decodes the result, checking that reserved
 * characters are escaped, that decoding restores the same fields, and that broken percent escapes
 * are refused while missing values are not.
 */
#include <gtest/gtest.h>

#include "protocol/UrlForm.h"
#include "support/TableCase.h"

namespace brisk::protocol {
namespace {

TEST(UrlForm, EncodesFieldsInOrderAndEscapesThem) {
  UrlForm form;
  form.Add("userIDstring", "7").Add("Emailstring", "ann+lee@example.com").Add("namestring", "O'Neil & Co=1");
  EXPECT_EQ(form.Encode(), "userIDstring=7&Emailstring=ann%2Blee%40example.com&namestring=O%27Neil+%26+Co%3D1");
}

TEST(UrlForm, DecodeUndoesEncodeForAnyText) {
  UrlForm form;
  // The name a is added twice: both values stay in Fields, in order, and Get answers the first.
  form.Add("a", "x y+z%;|").Add("b", "").Add("c", "\xC3\xA9t\xC3\xA9").Add("a", "second");
  const auto decoded = UrlForm::Decode(form.Encode());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Fields(), form.Fields());
  EXPECT_EQ(decoded->Get("a"), "x y+z%;|");
  EXPECT_EQ(decoded->Get("missing"), "");
  // Get answers an empty text for a missing name, so Find is what tells it from an empty value.
  EXPECT_FALSE(decoded->Find("missing"));
}

TEST(UrlForm, DecodeRefusesMalformedEscapes) {
  for (const char* body : {"a=%", "a=%4", "a=%zz", "%G1=b"}) {
    const test::TableCase row(body);
    EXPECT_FALSE(UrlForm::Decode(body));
  }
  const auto lenient = UrlForm::Decode("a=1&&b&c=");
  ASSERT_TRUE(lenient);
  EXPECT_EQ(lenient->Get("a"), "1");
  EXPECT_TRUE(lenient->Find("b"));
  EXPECT_EQ(lenient->Get("c"), "");
}

}  // namespace
}  // namespace brisk::protocol

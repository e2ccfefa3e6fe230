// multipart/form-data as browsers send it: fields and files found with their names, file names
// and types; malformed bodies refused whole.

#include <gtest/gtest.h>

#include "server/http/MultipartForm.h"
#include "support/TableCase.h"

namespace brisk::server {
namespace {

// Checks the two steps of reading an uploaded form: taking the boundary out of the Content-Type
// value, then cutting the body at that boundary into named parts. The steps are tested apart, with
// the body tests passing the boundary "B" directly. Both answer with an empty optional or a false
// result when the input is unacceptable, so a caller gets all the parts or none.
TEST(MultipartFormTest, ReadsTheBoundaryOfAFormDataTypeOnly) {
  struct Case {
    const char* type;
    std::optional<std::string> boundary;
  };
  // The type is matched in any letter case, other parameters may come first, and a quoted boundary
  // loses its quotes but keeps its space. An empty boundary or one with a character such as "<"
  // counts as none.
  const Case cases[] = {
      {"multipart/form-data; boundary=----WebKitFormBoundaryA1b2", "----WebKitFormBoundaryA1b2"},
      {"Multipart/Form-Data; charset=utf-8; boundary=\"with space\"", "with space"},
      {"multipart/form-data", std::nullopt},
      {"multipart/form-data; boundary=", std::nullopt},
      {"multipart/form-data; boundary=a<b", std::nullopt},
      {"multipart/mixed; boundary=abc", std::nullopt},
      {"application/x-www-form-urlencoded", std::nullopt},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.type);
    EXPECT_EQ(MultipartBoundary(c.type), c.boundary);
  }
}

TEST(MultipartFormTest, FindsFieldsAndFilesWithTheirBytes) {
  const std::string body =
      "preamble\r\n--B\r\nContent-Disposition: form-data; name=\"csrf\"\r\n\r\ntoken\r\n"
      "--B\r\nContent-Disposition: form-data; name=\"picture\"; filename=\"my \\\"prize\\\".png\"\r\n"
      "Content-Type: image/png\r\n\r\n\x89PNG\r\n--Bnot a delimiter\r\n--B--\r\nepilogue";
  const auto parts = ParseMultipart(body, "B");
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->size(), 2u);
  EXPECT_EQ((*parts)[0].name, "csrf");
  EXPECT_FALSE((*parts)[0].IsFile());
  EXPECT_EQ((*parts)[0].bytes, "token");
  EXPECT_EQ((*parts)[1].fileName, "my \"prize\".png");
  EXPECT_EQ((*parts)[1].contentType, "image/png");
  // The line break before a delimiter belongs to the delimiter, so it is not in the bytes.
  // "--Bnot" only begins like one and stays in the file's content.
  EXPECT_EQ((*parts)[1].bytes, "\x89PNG\r\n--Bnot a delimiter");
}

TEST(MultipartFormTest, RefusesBodiesThatAreNotWholeAndWellFormed) {
  std::string tooMany;
  // The `<=` makes one part more than the limit. Each part is well formed and the body is closed
  // below, so only the count can be the cause of the refusal.
  for (std::size_t i = 0; i <= kMaxMultipartParts; ++i) {
    tooMany += "--B\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nx\r\n";
  }
  tooMany += "--B--";
  struct Case {
    const char* label;
    std::string body;
  };
  const Case cases[] = {
      {"no delimiter", "just text"},
      {"no closing delimiter", "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx"},
      {"a part without a name", "--B\r\nContent-Disposition: form-data\r\n\r\nx\r\n--B--"},
      {"a part not form-data", "--B\r\nContent-Disposition: attachment; name=\"a\"\r\n\r\nx\r\n--B--"},
      {"an unclosed quote", "--B\r\nContent-Disposition: form-data; name=\"a\r\n\r\nx\r\n--B--"},
      {"a header line without a colon", "--B\r\nnonsense\r\n\r\nx\r\n--B--"},
      {"a part header without its end", "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n"},
      {"more parts than a form has", tooMany},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.label);
    EXPECT_FALSE(ParseMultipart(c.body, "B"));
  }
}

}  // namespace
}  // namespace brisk::server

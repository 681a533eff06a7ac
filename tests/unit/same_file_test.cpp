// Whether two names, or a name and an open file, are one file: by the file's identity, not by
// its name or its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform.hpp"
#include "support/scratch_directory.hpp"

namespace tornevix {
namespace {

using testing::scratch_directory;

// A and B hold equal bytes under different names, so only the file's identity can tell them apart.
TEST(SameFile, TellsFilesByIdentity) {
  scratch_directory where;
  where.write("A", "same bytes");
  where.write("B", "same bytes");
  const std::string a = (where.path / "A").string();
  const std::string b = (where.path / "B").string();
  const std::string missing = (where.path / "C").string();
  // The extra "." makes a different string for the same file, so a comparison of names would fail
  // here.
  const std::string a_again = (where.path / "." / "A").string();
  EXPECT_EQ(platform::same_file(a, a_again), std::optional<bool>(true));
  EXPECT_EQ(platform::same_file(a, b), std::optional<bool>(false));
  EXPECT_EQ(platform::same_file(a, missing), std::optional<bool>(false));
  // A name that reaches no file is not the same file as anything, even itself, and the answer is a
  // plain false, not an empty optional.
  EXPECT_EQ(platform::same_file(missing, missing), std::optional<bool>(false));
  std::error_code no_link;
  std::filesystem::create_hard_link(where.path / "A", where.path / "LINK", no_link);
  // Some file systems have no hard links; the error code overload reports that without throwing,
  // and this check is then left out.
  if (!no_link) {
    EXPECT_EQ(platform::same_file(a, (where.path / "LINK").string()), std::optional<bool>(true));
  }

  const platform::open_result opened = platform::open_existing_for_reading(b);
  // Stops the test here if B did not open, before its handle is used.
  ASSERT_EQ(opened.error, platform::os_error::none);
  EXPECT_EQ(platform::same_file(b, opened.file.handle()), std::optional<bool>(true));
  EXPECT_EQ(platform::same_file(a, opened.file.handle()), std::optional<bool>(false));
  EXPECT_EQ(platform::same_file(missing, opened.file.handle()), std::optional<bool>(false));
}

}  // namespace
}  // namespace tornevix

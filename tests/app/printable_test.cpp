#include "app/command_line/printable.h"

#include <gtest/gtest.h>

namespace landscape {
namespace {

TEST(Printable, KeepsLettersWhereTheyShowAndNeverAControl) {
    struct Case {
        std::string text;
        std::string inUtf8, elsewhere;
    };
    const Case cases[] = {
        {" ~az09!", " ~az09!", " ~az09!"},  // printable ASCII, both ends of it
        {"M\xC3\xA4rz \xE4\xB8\xAD", "M\xC3\xA4rz \xE4\xB8\xAD", "M??rz ???"},
        {"a\x1b[2J\r\n\t\x7f", "a?[2J????", "a?[2J????"},
        {"\xC2\x9B"
         "31m",
         "??31m", "??31m"},  // C1's CSI
        {"\xE2\x80\xAE"
         "fdp.exe",
         "???fdp.exe", "???fdp.exe"},  // right-to-left override
        {"\xE2\x81\xA6\xE2\x80\x8F\xD8\x9C\xE2\x80\xA8", "???????????", "???????????"},
        {"\xC3(\xFF\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE4\xB8", "?(????????????", "?(????????????"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printable(c.text, true), c.inUtf8) << c.text;
        EXPECT_EQ(printable(c.text, false), c.elsewhere) << c.text;
    }
}

}  // namespace
}  // namespace landscape

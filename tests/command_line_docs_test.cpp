// The option table is the one source of the command line's documentation: --help is made from it,
// and the manual page and the README must name every option it holds, and nothing else.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "command_line.h"

namespace talvara {
namespace {

std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(TALVARA_SOURCE_DIR) + "/" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text between a line starting with `from` and the next line starting with `to`.
std::string Section(const std::string& text, const std::string& from, const std::string& to) {
    const size_t begin = text.find("\n" + from);
    if (begin == std::string::npos) return "";
    const size_t end = text.find("\n" + to, begin + 1);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Every "--word" in a text, with the manual's escaped hyphens read as hyphens.
std::set<std::string> OptionsNamedIn(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> names;
    const std::regex option(R"((^|[^\w-])(--[a-z][a-z-]*[a-z]))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        names.insert((*it)[2]);
    return names;
}

std::set<std::string> TableOptions() {
    std::set<std::string> names;
    for (const OptionHelp& option : Options()) names.insert(option.Name);
    return names;
}

TEST(CommandLineDocs, HelpListsEveryOptionOnALineOfItsOwnUnderItsGroup) {
    const std::string help = HelpText();
    for (const OptionHelp& option : Options()) {
        EXPECT_NE(help.find("\n" + std::string(option.Group) + ":\n"), std::string::npos) << option.Group;
        const std::string named =
            *option.Alias ? std::string(option.Alias) + ", " + option.Name : option.Name;
        EXPECT_NE(help.find("\n  " + named), std::string::npos) << option.Name;
        EXPECT_NE(help.find(option.Text), std::string::npos) << option.Name;
    }
    for (const char* group : {"Playing", "Online", "Headless and testing"})
        EXPECT_NE(help.find(std::string("\n") + group + ":\n"), std::string::npos) << group;
}

TEST(CommandLineDocs, TheManualPageNamesEveryOptionAndNoOther) {
    const std::string manual = ReadSource("packaging/talvara.6");
    ASSERT_FALSE(manual.empty());
    const std::set<std::string> named = OptionsNamedIn(Section(manual, ".SH SYNOPSIS", ".SH KEYS"));
    for (const std::string& option : TableOptions())
        EXPECT_TRUE(named.count(option)) << option << " is not in the manual";
    for (const std::string& option : named)
        EXPECT_TRUE(TableOptions().count(option)) << option << " is no option";
}

TEST(CommandLineDocs, TheReadmeShowsTheHelpAsItIs) {
    const std::string readme = ReadSource("README.md");
    const std::string section = Section(readme, "### Command line", "### ");
    ASSERT_FALSE(section.empty());
    EXPECT_NE(section.find("```\n$ talvara --help\n" + HelpText() + "```\n"), std::string::npos)
        << "the README's command-line section no longer shows talvara --help; it prints:\n"
        << HelpText();
}

}  // namespace
}  // namespace talvara

// The flag table: values in both spellings, numbers checked, unknown flags refused.
#include <gtest/gtest.h>

#include <vector>

#include "app/AppOptions.h"

namespace {

// Feeds argument lists to the command-line parser and checks the status it returns, then checks
// that accepted values reach the options object. A table row holds just the arguments after the
// program name, which the parameterized test puts in front before calling the parser.
struct ArgsCase {
    std::vector<const char*> args;
    nf::ParseStatus status;
    const char* errorPart;  // expected inside the error text, when status is Error
};

class AppFlags : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(AppFlags, Parse) {
    const ArgsCase& c = GetParam();
    std::vector<const char*> argv = {"nightfield"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    nf::AppOptions o;
    std::string error;
    EXPECT_EQ(nf::ParseArgs(static_cast<int>(argv.size()), argv.data(), o, error), c.status) << error;
    // Ok and Help rows carry an empty errorPart, so the error text is compared for refused
    // arguments alone.
    if (c.status == nf::ParseStatus::Error) {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// The seed rows sit on both sides of the 32-bit limit: 4294967295 is accepted and 4294967296 is
// refused rather than wrapping to 0. With --help in front, the unknown flag after it does not turn
// the result into an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppFlags,
    ::testing::Values(ArgsCase{{"--headless", "--frames", "600", "--seed", "4294967295"}, nf::ParseStatus::Ok, ""},
                      ArgsCase{{"--frames=0", "--data-dir=/tmp/x"}, nf::ParseStatus::Ok, ""},
                      ArgsCase{{"--help", "--bogus"}, nf::ParseStatus::Help, ""},
                      ArgsCase{{"--bogus"}, nf::ParseStatus::Error, "unknown flag '--bogus'"},
                      ArgsCase{{"--frames", "-1"}, nf::ParseStatus::Error, "--frames expects"},
                      ArgsCase{{"--frames", "12x"}, nf::ParseStatus::Error, "--frames expects"},
                      ArgsCase{{"--seed", "-1"}, nf::ParseStatus::Error, "--seed expects"},
                      ArgsCase{{"--seed", "4294967296"}, nf::ParseStatus::Error, "--seed expects"},
                      ArgsCase{{"--frames"}, nf::ParseStatus::Error, "needs a value"},
                      ArgsCase{{"--headless=yes"}, nf::ParseStatus::Error, "takes no value"},
                      ArgsCase{{"--data-dir", ""}, nf::ParseStatus::Error, "expects a value"},
                      ArgsCase{{"--bot", "idle"}, nf::ParseStatus::Ok, ""},
                      ArgsCase{{"--bot", "chaos"}, nf::ParseStatus::Error, "--bot takes idle, kite or random, not 'chaos'"}));

TEST(AppFlagsValues, LandInTheOptions) {
    // The count passed to the parser must match this array: the name, --headless, --frames=42 as
    // one element, and two elements each for --seed and --scene make 7.
    const char* argv[] = {"nightfield", "--headless", "--frames=42", "--seed", "9", "--scene", "Boot"};
    nf::AppOptions o;
    std::string error;
    ASSERT_EQ(nf::ParseArgs(7, argv, o, error), nf::ParseStatus::Ok);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 42);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.scene, "Boot");
    EXPECT_NE(nf::Usage().find("--data-dir DIR"), std::string::npos);
}

// A policy is a bot run: --bot implies --autoplay; --autoplay alone is the kite.
TEST(AppFlagsValues, BotPolicyImpliesAutoplay) {
    // The defaults are checked first, so that autoplay and "random" below can be put down to the
    // flag.
    nf::AppOptions plain;
    EXPECT_FALSE(plain.autoplay);
    EXPECT_EQ(plain.bot, "kite");
    const char* argv[] = {"nightfield", "--bot=random", "--run-record", "/tmp/r.json"};
    nf::AppOptions o;
    std::string error;
    ASSERT_EQ(nf::ParseArgs(4, argv, o, error), nf::ParseStatus::Ok) << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.bot, "random");
    EXPECT_EQ(o.runRecord, "/tmp/r.json");
}

}  // namespace

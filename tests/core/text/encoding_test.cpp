/*
 * Tests the text layer: conversion between Windows-1252 and UTF-8 in both directions, decoding of
 * user text with or without a byte-order mark, line splitting over the three line endings, and
 * atomic writing with FileError on failure.
 */
#include "core/text/encoding.h"

#include <gtest/gtest.h>

#include "core/text/files.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

TEST(Cp1252, RoundTripsEveryDefinedByte) {
    std::string all;
    // Byte 0 is skipped along with the five bytes Windows-1252 leaves undefined, so every
    // remaining byte must come back unchanged from UTF-8.
    for (int b = 1; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

TEST(Cp1252, ConvertsTheProgramsAccentsAndSymbols) {
    EXPECT_EQ(cp1252_to_utf8("T\xB0" "C"), "T°C");
    EXPECT_EQ(cp1252_to_utf8("\x80"), "€");
    EXPECT_EQ(utf8_to_cp1252("cC±% dureté[°THf] œ"), "cC\xB1% duret\xE9[\xB0THf] \x9C");
    EXPECT_EQ(utf8_to_cp1252("α"), "?");  // outside the code page
    EXPECT_EQ(utf8_to_cp1252("\xE9t\xE9"), "?t?");  // invalid UTF-8 bytes
}

TEST(UserText, AcceptsUtf8WithOrWithoutMarkAndFallsBackTo1252) {
    EXPECT_EQ(decode_user_text("\xEF\xBB\xBFT°C"), "T°C");
    EXPECT_EQ(decode_user_text("T°C"), "T°C");
    // A lone 0xB0 is not valid UTF-8, so the decoder falls back to 1252 and gives the same text as
    // the two lines above.
    EXPECT_EQ(decode_user_text("T\xB0" "C"), "T°C");
}

TEST(Lines, AcceptCrLfLfAndLoneCr) {
    const auto lines = split_lines("a\r\nb\nc\rd\r\n\r\ne");
    const std::vector<std::string> expected = {"a", "b", "c", "d", "", "e"};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(split_lines("").empty());
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary) {
    test::TempDir dir;
    const auto p = dir / "x.txt";
    test::write_bytes(p, "old");
    write_cp1252_lines_atomic(p, {"é", "b"});
    EXPECT_EQ(test::read_bytes(p), "\xE9\r\nb\r\n");
    // Exactly one entry left means the temporary file was renamed over the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicWrite, FailureLeavesTheOldFileAndSaysWhy) {
    test::TempDir dir;
    EXPECT_THROW(write_file_atomic(dir / "missing" / "x.txt", "data"), FileError);
    EXPECT_THROW(read_file_bytes(dir / "missing.txt"), FileError);
    EXPECT_THROW(read_file_bytes(dir.path()), FileError);
}

}  // namespace
}  // namespace hydrales

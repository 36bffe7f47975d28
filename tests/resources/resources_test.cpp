/*
 * Checks that the embedded resource table matches the resources folder on disk. Each name List
 * returns is read from TIDEWELL_SOURCE_DIR/resources and compared byte for byte with what Find
 * returns. Find must report nothing for an unknown or empty name.
 */
#include "resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tidewell::resources {
namespace {

TEST(Resources, EveryFileUnderResourcesIsEmbeddedByteForByte) {
    auto names = List();
    ASSERT_FALSE(names.empty());
    for (auto name : names) {
        std::ifstream in(std::string(TIDEWELL_SOURCE_DIR) + "/resources/" + std::string(name), std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::string disk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto embedded = Find(name);
        ASSERT_TRUE(embedded.has_value()) << name;
        EXPECT_EQ(*embedded, disk) << name;
    }
}

TEST(Resources, UnknownPathIsNotFound) {
    EXPECT_FALSE(Find("no/such/file.json").has_value());
    EXPECT_FALSE(Find("").has_value());
}

}  // namespace
}  // namespace tidewell::resources

// The message of data that cannot be stored: its first line as it always was,
// and a second that names the file and the cause.
#include <gtest/gtest.h>

#include <string>

#include "domain/errors.h"
#include "i18n/i18n.h"

namespace tidewell::i18n {
namespace {

TEST(StorageMessage, KeepsItsFirstLineAndNamesTheFileAndTheCauseInBothLanguages) {
    const std::string file = "/home/ana/.config/Tidewell/settings.json";
    for (const char* lang : {"en-GB", "hr-HR"}) {
        const Catalog cat = Load(lang);
        const std::string first = cat.T("error.STORAGE_UNAVAILABLE");
        for (const char* why : {"not_regular", "no_permission", "disk_full", "too_large", "in_use", "other"}) {
            SCOPED_TRACE(std::string(lang) + " " + why);
            const std::string text = cat.ErrorText(domain::StorageError(why, file));
            ASSERT_EQ(text.substr(0, first.size() + 1), first + "\n");
            const std::string second = text.substr(first.size() + 1);
            EXPECT_EQ(second, cat.Tp(std::string("storage.why_") + why, {{"file", file}}));
            EXPECT_NE(second.find(file), std::string::npos);
            EXPECT_EQ(second.find('!'), std::string::npos);  // a key the catalogue lacks shows as !key!
        }
        // No cause known, or no file: the one line as before.
        EXPECT_EQ(cat.ErrorText(domain::NewError(domain::codes::STORAGE_UNAVAILABLE, "")), first);
        EXPECT_EQ(cat.ErrorText(domain::StorageError("disk_full", "")), first);
    }
    EXPECT_EQ(Load("en-GB").T("error.STORAGE_UNAVAILABLE"),
              "Data cannot be saved. Check the location and available space.");
}

}  // namespace
}  // namespace tidewell::i18n

/*
 * Checks the lookup functions and name tables of four embedded resource groups: fonts, images,
 * text and music data. Most tests walk one table of function pointers and arrays, so a rule is
 * checked in the same way for each group. The others pin particular resources, the separation
 * between groups and the content of the legal text.
 */
#include <FontsData.h>
#include <ImagesData.h>
#include <MusicData.h>
#include <TextData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Gives the groups, which are separate namespaces, one common shape. The two arrays run in
// parallel: names[i] belongs to originalFilenames[i], and both hold `count` entries.
struct ResourceGroup
{
    const char* label;
    const char* (*getNamedResource) (const char*, int&);
    const char* (*getOriginalFilename) (const char*);
    const char* const* names;
    const char* const* originalFilenames;
    int count;
};

const std::vector<ResourceGroup> groups {
    { "Fonts", Tonvia::Assets::Fonts::getNamedResource, Tonvia::Assets::Fonts::getNamedResourceOriginalFilename,
      Tonvia::Assets::Fonts::namedResourceList, Tonvia::Assets::Fonts::originalFilenames,
      Tonvia::Assets::Fonts::namedResourceListSize },
    { "Images", Tonvia::Assets::Images::getNamedResource, Tonvia::Assets::Images::getNamedResourceOriginalFilename,
      Tonvia::Assets::Images::namedResourceList, Tonvia::Assets::Images::originalFilenames,
      Tonvia::Assets::Images::namedResourceListSize },
    { "Text", Tonvia::Assets::Text::getNamedResource, Tonvia::Assets::Text::getNamedResourceOriginalFilename,
      Tonvia::Assets::Text::namedResourceList, Tonvia::Assets::Text::originalFilenames,
      Tonvia::Assets::Text::namedResourceListSize },
    { "MusicData", Tonvia::Assets::MusicData::getNamedResource, Tonvia::Assets::MusicData::getNamedResourceOriginalFilename,
      Tonvia::Assets::MusicData::namedResourceList, Tonvia::Assets::MusicData::originalFilenames,
      Tonvia::Assets::MusicData::namedResourceListSize },
};

// Spaces and dots become "_", anything else that is not a letter, digit or "_" is dropped.
std::string resourceNameOf (const std::string& fileName)
{
    // "Inter-Medium.ttf" becomes "InterMedium_ttf": the hyphen is dropped and the dot turns into
    // an underscore.
    std::string name;

    for (auto c : fileName)
    {
        if (c == ' ' || c == '.')
            name += '_';
        else if (std::isalnum (static_cast<unsigned char> (c)) || c == '_')
            name += c;
    }

    return name;
}
} // namespace

TEST (ResourceGroups, EveryResourceIsFoundUnderItsNameWithItsOriginalFileName)
{
    for (const auto& group : groups)
    {
        SCOPED_TRACE (group.label);
        ASSERT_GT (group.count, 0);

        for (int i = 0; i < group.count; ++i)
        {
            // Starts at a value no resource can have, so the size check fails if the lookup leaves
            // it untouched.
            int size = -1;
            EXPECT_NE (group.getNamedResource (group.names[i], size), nullptr) << group.names[i];
            EXPECT_GT (size, 0);
            EXPECT_STREQ (group.getOriginalFilename (group.names[i]), group.originalFilenames[i]);
            // One side is a std::string, so this compares the text and not the two addresses.
            EXPECT_EQ (group.names[i], resourceNameOf (group.originalFilenames[i]));
        }
    }
}

TEST (ResourceGroups, ResourcesAreListedInTheOrderOfTheirOriginalFileNames)
{
    for (const auto& group : groups)
    {
        SCOPED_TRACE (group.label);
        // Copied into strings so that the sort check compares characters; the raw pointers would
        // be compared by address. The order is by character code, with capitals before small
        // letters.
        const std::vector<std::string> files (group.originalFilenames, group.originalFilenames + group.count);
        EXPECT_TRUE (std::is_sorted (files.begin(), files.end()));
    }
}

TEST (ResourceGroups, UnknownEmptyAndNullNamesYieldNothing)
{
    for (const auto& group : groups)
    {
        SCOPED_TRACE (group.label);

        for (const char* name : { "no_such_resource", "", static_cast<const char*> (nullptr) })
        {
            // Starts at a nonzero value to show that a failed lookup writes 0 itself.
            int size = 42;
            EXPECT_EQ (group.getNamedResource (name, size), nullptr);
            EXPECT_EQ (size, 0);
        }

        EXPECT_EQ (group.getOriginalFilename ("no_such_resource"), nullptr);
    }
}

TEST (ResourceGroups, OriginalFileNameLookupTakesOnlyResourceNames)
{
    EXPECT_STREQ (Tonvia::Assets::MusicData::getNamedResourceOriginalFilename ("notes_json"), "notes.json");
    // The lookup goes one way only, from resource name to file name; a file name given as the key
    // yields null.
    EXPECT_EQ (Tonvia::Assets::MusicData::getNamedResourceOriginalFilename ("notes.json"), nullptr);
    EXPECT_STREQ (Tonvia::Assets::Fonts::getNamedResourceOriginalFilename ("InterMedium_ttf"), "Inter-Medium.ttf");
}

TEST (ResourceGroups, NamedLookupReturnsTheNamedDataItem)
{
    int size = 0;
    // Both sides are plain pointers, so this demands the very same data item and not just equal
    // bytes.
    EXPECT_EQ (Tonvia::Assets::MusicData::getNamedResource ("notes_json", size), Tonvia::Assets::MusicData::notes_json);
    EXPECT_EQ (size, Tonvia::Assets::MusicData::notes_jsonSize);

    EXPECT_EQ (Tonvia::Assets::Fonts::getNamedResource ("NotoMusicRegular_ttf", size),
               Tonvia::Assets::Fonts::NotoMusicRegular_ttf);
    EXPECT_EQ (size, Tonvia::Assets::Fonts::NotoMusicRegular_ttfSize);
}

TEST (ResourceGroups, AGroupDoesNotKnowTheResourcesOfAnother)
{
    int size = 42;
    EXPECT_EQ (Tonvia::Assets::Fonts::getNamedResource ("notes_json", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (Tonvia::Assets::MusicData::getNamedResource ("InterMedium_ttf", size), nullptr);
    EXPECT_EQ (Tonvia::Assets::Text::getNamedResourceOriginalFilename ("notes_json"), nullptr);
}

TEST (ResourceGroups, FontsAreTheFourTypefacesAndTheTextIsOneLine)
{
    const std::vector<std::string> fontNames (Tonvia::Assets::Fonts::namedResourceList,
                                              Tonvia::Assets::Fonts::namedResourceList + Tonvia::Assets::Fonts::namedResourceListSize);
    EXPECT_EQ (fontNames, (std::vector<std::string> { "InterMedium_ttf", "InterRegular_ttf", "InterSemiBold_ttf", "NotoMusicRegular_ttf" }));

    // Built from pointer and size, so the string covers exactly the stored bytes and does not
    // depend on a terminating zero.
    const std::string legal (Tonvia::Assets::Text::about_box_legal_txt,
                             static_cast<size_t> (Tonvia::Assets::Text::about_box_legal_txtSize));
    // One newline in all, and it is the last character: the text is a single, finished line.
    EXPECT_EQ (std::count (legal.begin(), legal.end(), '\n'), 1);
    EXPECT_EQ (legal.back(), '\n');
}

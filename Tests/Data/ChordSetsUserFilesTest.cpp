/*
 * Exercises how ChordSets reads a folder of user chord-set files: what it loads, repairs,
 * converts, renames or skips, and what it leaves untouched on disk. Most of the work sits in a
 * table of cases, where one function fills a fresh temporary folder, the shared runner loads it,
 * and a second function inspects both the loaded sets and the files. The runner also compares a
 * sibling folder before and after each load, so a write that escapes the user folder fails the
 * case. Further tests cover ids after the factory sets, the strict validators, the XML export and
 * a repeatable corpus of damaged files.
 */
#include "Data/ChordSets.h"

#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/Voicing.h"
#include "Support/DamagedXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace Tonvia::Data
{
namespace
{
// Both are dashed version-4 UUIDs: the third group starts with 4 and the fourth with 9 or 8. The
// validator therefore accepts them, and a file carrying one gives the loader no reason to rewrite
// it.
constexpr const char* uuidA = "3f2b8a4e-5c1d-4e7a-9b0c-2d4e6f8a0b1c";
constexpr const char* uuidB = "9d7e1c2b-0a4f-4b3e-8c5d-6f1a2b3c4d5e";

// Builds the current layout. An empty uuid leaves the attribute out altogether, which is how cases
// ask for a repair. Several checks compare a file on disk with this exact text, so a change in
// spacing or line ends here changes what they expect.
juce::String chordSetXml (const juce::String& uuid, const juce::String& chords, const juce::String& version = "2")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CHORDSET version=\"" + version + "\""
         + (uuid.isEmpty() ? juce::String() : " uuid=\"" + uuid + "\"") + ">" + chords + "</CHORDSET>\n";
}

// Notes are passed as text, not numbers, so that the validation rows can spell odd values such as
// " 60 ", "60.5" or "+60".
juce::String chord (std::initializer_list<const char*> notes)
{
    juce::String text ("<CHORD>");

    for (const auto* note : notes)
        text << "<NOTE MIDI=\"" << note << "\"/>";

    return text + "</CHORD>";
}

// Raw damaged bytes, to be written with writeBytes. The validator refuses the first for a
// processing instruction and the second for invalid UTF-8, so neither should pass through a
// juce::String on its way to disk.
const auto loopingDocument = Test::DamagedXml::looping ("CHORDSET");
const auto cutDocument = Test::DamagedXml::cut ("CHORDSET");

// Intervals are counted from MIDI note 60, so these chords load as {0, 4, 7} and {-3, 0, 4}.
const juce::String twoChords = chord ({ "60", "64", "67" }) + chord ({ "57", "60", "64" });
// The older layout keeps the set's name in the document and stores semitone offsets instead of
// MIDI notes. It has no version and no UUID, so loading it means converting it.
const juce::String olderLayout = R"(<CHORDSET name="Song"><VOICINGS><INTERVALS note0="0" note1="4" note2="7"/>)"
                                 R"(<INTERVALS note0="-3" note1="0"/></VOICINGS></CHORDSET>)";

// A user chord-set folder in a fresh temporary place, with a sibling folder that no load may touch.
class UserFolder
{
public:
    // The two outside files are bait. The DTD's text would turn up if an external entity were
    // resolved, and x.xml is what a stored name of "../Outside/x" would overwrite.
    UserFolder()
    {
        root.getFile().createDirectory();
        folder().createDirectory();
        outside().createDirectory();
        outside().getChildFile ("evil.dtd").replaceWithText ("<!ENTITY secret \"from outside\">");
        outside().getChildFile ("x.xml").replaceWithText ("untouched");
    }

    juce::File folder() const { return root.getFile().getChildFile ("ChordSets"); }
    juce::File outside() const { return root.getFile().getChildFile ("Outside"); }

    // Creates parent folders first, so a path may name a subfolder. The explicit "\n" replaces
    // JUCE's default of "\r\n"; without it the text read back would differ from the text written
    // and the unchanged-file checks would fail.
    juce::File write (const juce::String& path, const juce::String& text) const
    {
        const auto file = folder().getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, "\n");
        return file;
    }

    // Writes the bytes as given, with no text encoding step that could alter invalid UTF-8.
    juce::File writeBytes (const juce::String& path, std::string_view bytes) const
    {
        const auto file = folder().getChildFile (path);
        Test::DamagedXml::write (file, bytes);
        return file;
    }

    juce::String read (const juce::String& path) const { return folder().getChildFile (path).loadFileAsString(); }

    // Every file below the folder that lies outside, by path, with its text.
    std::map<juce::String, juce::String> outsideFiles() const
    {
        // A map sorted by path makes two snapshots comparable whatever order the directory
        // iterator returns. Added, removed and changed files all make them differ.
        std::map<juce::String, juce::String> files;

        for (const auto& entry : juce::RangedDirectoryIterator (outside(), true, "*", juce::File::findFiles))
            files[entry.getFile().getFullPathName()] = entry.getFile().loadFileAsString();

        return files;
    }

private:
    // Supplies an unused path, which the constructor turns into a directory.
    juce::TemporaryFile root;
};

// Searches the user sets of all subfolders, as the empty second argument sets no filter, and
// returns the first match or null. A check that goes on to use the set should assert it is not
// null first.
ChordSets::SetPtr setNamed (const ChordSets& chordSets, const juce::String& name)
{
    for (const auto& set : chordSets.getEntriesForCategory ("User", {}))
        if (set->name == name)
            return set;

    return nullptr;
}

// The steps run in the order prepare, load, check. A failing ASSERT inside check returns from that
// function alone, so the runner still compares the outside folder and goes on to the next case.
struct UserFileCase
{
    const char* description;
    std::function<void (UserFolder&)> prepare;
    std::function<void (const ChordSets&, const UserFolder&)> check;
};

// Cases share no state, since each gets its own folder and its own ChordSets, so they can be added
// or reordered freely.
const UserFileCase userFileCases[] {
    { "a current file loads as it is and is not rewritten",
      [] (UserFolder& f) { f.write ("Default/My Set.xml", chordSetXml (uuidA, twoChords)); },
      [] (const ChordSets& c, const UserFolder& f)
      {
          const auto set = setNamed (c, "My Set");
          ASSERT_NE (set, nullptr);
          EXPECT_EQ (set->subfolder, "Default");
          EXPECT_EQ (set->fileName, "My Set.xml");
          EXPECT_EQ ((std::tuple { set->category, set->type, set->entryCategory, set->source }), (std::tuple { "User", "User", "User", "User" }));
          ASSERT_EQ (set->voicings.size(), 2u);
          // The second chord is 57, 60, 64; less 60 that gives -3, 0, 4.
          EXPECT_EQ (set->voicings[1]->intervals, std::vector<int> ({ -3, 0, 4 }));
          EXPECT_EQ (set->voicings[0]->kind, "user");
          EXPECT_EQ (set->uuid, juce::Uuid (uuidA));
          // The UUID is valid and unique, so the loader has nothing to repair and the text must
          // match character for character.
          EXPECT_EQ (f.read ("Default/My Set.xml"), chordSetXml (uuidA, twoChords));
          EXPECT_EQ (c.getUserChordSets ("Default").size(), 1u);
      } },
    { "of two files with one UUID the first keeps it, the second gets a new one written",
      [] (UserFolder& f)
      {
          // a.xml comes first in path order and so keeps the id. The second file spells the same
          // id in upper case, which shows that duplicates are found by UUID value and not by text.
          f.write ("a.xml", chordSetXml (uuidA, twoChords));
          f.write ("b.xml", chordSetXml (juce::String (uuidA).toUpperCase(), twoChords));
      },
      [] (const ChordSets& c, const UserFolder& f)
      {
          const auto a = setNamed (c, "a"), b = setNamed (c, "b");
          ASSERT_TRUE (a != nullptr && b != nullptr);
          EXPECT_EQ (a->uuid, juce::Uuid (uuidA));
          EXPECT_NE (b->uuid, a->uuid);
          EXPECT_EQ (c.getChordSet (a->uuid), a);
          EXPECT_EQ (c.getChordSet (b->uuid), b);
          // The new id has to be in the file as well as in memory, or the set would get a
          // different id at the next load.
          const auto written = juce::parseXML (f.read ("b.xml"));
          EXPECT_TRUE (ChordSets::validateUuid (written->getStringAttribute ("uuid")));
          EXPECT_EQ (juce::Uuid (written->getStringAttribute ("uuid")), b->uuid);
      } },
    { "a missing UUID is repaired",
      [] (UserFolder& f) { f.write ("a.xml", chordSetXml ({}, twoChords)); },
      [] (const ChordSets& c, const UserFolder& f)
      {
          ASSERT_NE (setNamed (c, "a"), nullptr);
          EXPECT_TRUE (ChordSets::validateUuid (juce::parseXML (f.read ("a.xml"))->getStringAttribute ("uuid")));
      } },
    { "notes outside 12 to 127 are ignored and a chord left empty is dropped",
      [] (UserFolder& f) { f.write ("a.xml", chordSetXml (uuidA, chord ({ "11", "60", "128" }) + chord ({ "11", "128" }) + chord ({ "12", "127" }))); },
      [] (const ChordSets& c, const UserFolder&)
      {
          const auto set = setNamed (c, "a");
          ASSERT_NE (set, nullptr);
          // The first chord keeps 60 alone, giving 0. The second loses both notes and is dropped.
          // The third sits on both limits and keeps them: 12 - 60 = -48 and 127 - 60 = 67.
          ASSERT_EQ (set->voicings.size(), 2u);
          EXPECT_EQ (set->voicings[0]->intervals, std::vector<int> ({ 0 }));
          EXPECT_EQ (set->voicings[1]->intervals, std::vector<int> ({ -48, 67 }));
      } },
    { "a file whose chords are all dropped adds no set but uses an id; a version-1 file without a name uses none",
      [] (UserFolder& f)
      {
          // Note 5 is below 12, so this set ends up without chords. It still uses up id 0, while
          // the version-1 file takes no number, which leaves id 1 for c.xml.
          f.write ("a.xml", chordSetXml (uuidA, chord ({ "5" })));
          f.write ("b.xml", chordSetXml (uuidB, chord ({ "60" }), "1"));
          f.write ("c.xml", chordSetXml (uuidB, twoChords));
      },
      [] (const ChordSets& c, const UserFolder& f)
      {
          const auto sets = c.getEntriesForCategory ("User", {});
          ASSERT_EQ (sets.size(), 1u);
          EXPECT_EQ (sets[0]->name, "c");
          EXPECT_EQ (sets[0]->id, 1);
          // A version-1 file without a stored name is not converted, so its text stays as written.
          EXPECT_EQ (f.read ("b.xml"), chordSetXml (uuidB, chord ({ "60" }), "1"));
      } },
    { "files are taken in natural path order",
      [] (UserFolder& f)
      {
          f.write ("Set 10.xml", chordSetXml (uuidA, twoChords));
          f.write ("set 2.xml", chordSetXml (uuidB, twoChords));
      },
      [] (const ChordSets& c, const UserFolder&)
      {
          // Natural order compares 2 with 10 as numbers and ignores case. A plain character
          // comparison would put "Set 10" first, because "S" sorts before "s" and "1" before "2".
          EXPECT_EQ (setNamed (c, "set 2")->id, 0);
          EXPECT_EQ (setNamed (c, "Set 10")->id, 1);
          // Files lying directly in the user folder are listed under the subfolder name ".".
          EXPECT_EQ (c.getSubMenuForCategory ("User"), ChordSets::Names ({ "." }));
      } },
    { "an older file is converted under its stored name",
      [] (UserFolder& f) { f.write ("Old.xml", olderLayout); },
      [] (const ChordSets& c, const UserFolder& f)
      {
          const auto set = setNamed (c, "Song");
          ASSERT_NE (set, nullptr);
          // Conversion moves the set: the result is written under the stored name "Song" and the
          // old file goes away. If it stayed, the next load would convert it again.
          EXPECT_FALSE (f.folder().getChildFile ("Old.xml").exists());
          EXPECT_TRUE (ChordSets::validateChordSetXMLV2 (f.folder().getChildFile ("Song.xml")));
          ASSERT_EQ (set->voicings.size(), 2u);
          // The offsets -3 and 0 survive the trip through the current layout, where they are
          // stored as MIDI notes 57 and 60.
          EXPECT_EQ (set->voicings[1]->intervals, std::vector<int> ({ -3, 0 }));
      } },
    { "an older file whose name is taken goes to the next free name",
      [] (UserFolder& f)
      {
          // Old.xml precedes Song.xml in path order, so the name must count as taken because the
          // file exists, even though its own turn to load comes later.
          f.write ("Old.xml", olderLayout);
          f.write ("Song.xml", chordSetXml (uuidA, twoChords));
      },
      [] (const ChordSets& c, const UserFolder& f)
      {
          EXPECT_NE (setNamed (c, "Song2"), nullptr);
          EXPECT_NE (setNamed (c, "Song"), nullptr);
          EXPECT_FALSE (f.folder().getChildFile ("Old.xml").exists());
          EXPECT_EQ (f.read ("Song.xml"), chordSetXml (uuidA, twoChords));
      } },
    { "an older file named like a path is converted in place",
      [] (UserFolder& f) { f.write ("Old.xml", juce::String (olderLayout).replace ("\"Song\"", "\"../Outside/x\"")); },
      [] (const ChordSets& c, const UserFolder& f)
      {
          // Dropping the slashes turns "../Outside/x" into the plain name "..Outsidex". Used
          // unchanged, the stored name would resolve to x.xml in the sibling folder.
          ASSERT_NE (setNamed (c, "..Outsidex"), nullptr);
          EXPECT_FALSE (f.folder().getChildFile ("Old.xml").exists());
          EXPECT_EQ (f.outside().getChildFile ("x.xml").loadFileAsString(), "untouched");
      } },
    { "an older file without chords is left alone",
      [] (UserFolder& f) { f.write ("Old.xml", R"(<CHORDSET name="Song"><VOICINGS/></CHORDSET>)"); },
      [] (const ChordSets& c, const UserFolder& f)
      {
          // With no chords there is nothing to convert, so the old file must be neither removed
          // nor replaced by an empty Song.xml.
          EXPECT_TRUE (c.getEntriesForCategory ("User", {}).empty());
          EXPECT_EQ (f.read ("Old.xml"), R"(<CHORDSET name="Song"><VOICINGS/></CHORDSET>)");
          EXPECT_FALSE (f.folder().getChildFile ("Song.xml").exists());
      } },
    { "a current file without a chord it keeps is left as it was",
      [] (UserFolder& f)
      {
          // The id "x" is no valid UUID and would normally be repaired. The exact text comparison
          // shows that no repair is written when the file yields no set.
          f.write ("Empty.xml", R"(<CHORDSET version="2" uuid="x"/>)");
          f.write ("Low.xml", R"(<CHORDSET version="2" uuid="x"><CHORD><NOTE MIDI="5"/></CHORD></CHORDSET>)");
      },
      [] (const ChordSets& c, const UserFolder& f)
      {
          EXPECT_TRUE (c.getEntriesForCategory ("User", {}).empty());
          EXPECT_EQ (f.read ("Empty.xml"), R"(<CHORDSET version="2" uuid="x"/>)");
          EXPECT_EQ (f.read ("Low.xml"), R"(<CHORDSET version="2" uuid="x"><CHORD><NOTE MIDI="5"/></CHORD></CHORDSET>)");
      } },
    { "a document type declaration is refused unread",
      [] (UserFolder& f)
      {
          // The entity is defined in the sibling folder's DTD. If the declaration were followed,
          // the uuid would become "from outside", and a rewrite could carry that text into this
          // file.
          f.write ("Evil.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE CHORDSET SYSTEM \"../Outside/evil.dtd\">\n"
                               "<CHORDSET version=\"2\" uuid=\"&secret;\"><CHORD><NOTE MIDI=\"60\"/></CHORD></CHORDSET>");
      },
      [] (const ChordSets& c, const UserFolder& f)
      {
          EXPECT_TRUE (c.getEntriesForCategory ("User", {}).empty());
          EXPECT_FALSE (f.read ("Evil.xml").contains ("from outside"));
      } },
    { "deep nesting, a huge file and another root are skipped",
      [] (UserFolder& f)
      {
          // A reader that calls itself for each child would need 30,000 nested calls here and
          // could exhaust the stack.
          f.write ("Deep.xml", "<CHORDSET version=\"2\" uuid=\"" + juce::String (uuidA) + "\">" + juce::String::repeatedString ("<CHORD>", 30000)
                                   + juce::String::repeatedString ("</CHORD>", 30000) + "</CHORDSET>");
          // The comment holds 1 << 20 = 1,048,576 characters, which takes the file past 1 MiB. The
          // UUID is left out on purpose: had the file been loaded, a repair would have written
          // one, and the check looks for that.
          f.write ("Huge.xml", chordSetXml ({}, twoChords + "<!--" + juce::String::repeatedString ("x", 1 << 20) + "-->"));
          // Another root element is refused even with a version or a valid UUID, and the last file
          // breaks off inside its opening tag.
          f.write ("Other.xml", "<PRESET version=\"2\"/>");
          f.write ("Tonvia.xml", "<Tonvia version=\"2\" uuid=\"" + juce::String (uuidB) + "\"/>");
          f.write ("Broken.xml", "<CHORDSET version=\"2\"");
      },
      [] (const ChordSets& c, const UserFolder& f)
      {
          EXPECT_TRUE (c.getEntriesForCategory ("User", {}).empty());
          EXPECT_FALSE (f.read ("Huge.xml").contains ("uuid="));
      } },
    { "bytes the XML parser loops on or reads past are skipped, and the other files still load",
      [] (UserFolder& f)
      {
          // Both damaged files must be turned away before the XML parser sees them, as the parser
          // might not return. Good.xml proves that the load carries on past them.
          f.writeBytes ("Loop.xml", loopingDocument);
          f.writeBytes ("Cut.xml", cutDocument);
          f.write ("Good.xml", chordSetXml (uuidA, twoChords));
      },
      [] (const ChordSets& c, const UserFolder& f)
      {
          ASSERT_EQ (c.getEntriesForCategory ("User", {}).size(), 1u);
          EXPECT_NE (setNamed (c, "Good"), nullptr);
          // An unchanged size shows that the skipped file was not rewritten.
          EXPECT_EQ (f.folder().getChildFile ("Cut.xml").getSize(), static_cast<juce::int64> (cutDocument.size()));
      } },
    { "a read-only file is loaded but not rewritten",
      [] (UserFolder& f) { f.write ("Locked.xml", chordSetXml ({}, twoChords)).setReadOnly (true); },
      [] (const ChordSets& c, const UserFolder& f)
      {
          // The file lacks a UUID, which would call for a rewrite. Being read-only must block the
          // write without losing the set.
          EXPECT_NE (setNamed (c, "Locked"), nullptr);
          EXPECT_EQ (f.read ("Locked.xml"), chordSetXml ({}, twoChords));
      } },
    { "links are followed without cycles and a linked file outside is never rewritten",
      [] (UserFolder& f)
      {
          f.write ("Sub/a.xml", chordSetXml (uuidA, twoChords));
          // The link points back to its own parent, so a walk without a cycle check would meet
          // a.xml again as Sub/Loop/a.xml, and so on. The check therefore expects one set in Sub.
          f.folder().getChildFile ("Sub").createSymbolicLink (f.folder().getChildFile ("Sub/Loop"), true);
          // The linked file has no UUID, so a repair would write through the link into the outside
          // folder. The set must load while that file keeps its text.
          f.outside().getChildFile ("linked.xml").replaceWithText (chordSetXml ({}, twoChords), false, false, "\n");
          f.outside().getChildFile ("linked.xml").createSymbolicLink (f.folder().getChildFile ("linked.xml"), true);
      },
      [] (const ChordSets& c, const UserFolder& f)
      {
          EXPECT_EQ (c.getUserChordSets ("Sub").size(), 1u);
          EXPECT_NE (setNamed (c, "linked"), nullptr);
          EXPECT_EQ (f.outside().getChildFile ("linked.xml").loadFileAsString(), chordSetXml ({}, twoChords));
      } },
};

TEST (ChordSetsUserFiles, LoadingUserFolders)
{
    for (const auto& testCase : userFileCases)
    {
        SCOPED_TRACE (testCase.description);
        UserFolder folder;
        testCase.prepare (folder);
        // Taken after prepare, because a case may add files of its own to the outside folder.
        const auto before = folder.outsideFiles();

        // No factory sets are loaded here, so the ids of user sets start at 0, as the cases
        // expect.
        ChordSets chordSets;
        chordSets.initUserChordSetsFromXML (folder.folder());
        testCase.check (chordSets, folder);
        EXPECT_EQ (folder.outsideFiles(), before);
    }
}

// Starts from a folder that does not exist. The first load must create it and find no user sets; a
// second load then picks up a file added since.
TEST (ChordSetsUserFiles, MissingFolderIsCreatedAndIdsFollowTheFactorySets)
{
    UserFolder folder;
    const auto missing = folder.folder().getChildFile ("New");
    ChordSets chordSets;
    chordSets.initChordSets (missing);
    EXPECT_TRUE (missing.isDirectory());
    EXPECT_TRUE (chordSets.getEntriesForCategory ("User", {}).empty());

    missing.getChildFile ("a.xml").replaceWithText (chordSetXml (uuidA, twoChords));
    chordSets.initUserChordSetsFromXML (missing);
    ASSERT_EQ (chordSets.getEntriesForCategory ("User", {}).size(), 1u);
    // Numbering goes on after the factory sets that initChordSets loaded, so this value depends on
    // the shipped sets and has to change along with their number.
    EXPECT_EQ (chordSets.getEntriesForCategory ("User", {}).front()->id, 984);
}

TEST (ChordSetsUserFiles, Validation)
{
    // Validation is stricter than loading: one bad note or empty chord fails the whole document,
    // where the loader would just drop it. Spaces around a number pass, but signs, fractions,
    // leading zeros and trailing letters do not. Notes may run from 0 to 127, wider than the 12 to
    // 127 that loading keeps. The uuid attribute must be present but need not be well formed,
    // since loading can replace it.
    const struct
    {
        juce::String document;
        bool valid;
    } rows[] {
        { chordSetXml (uuidA, chord ({ "60" })), true },
        { chordSetXml (uuidA, chord ({ " 60 " })), true },
        { chordSetXml (uuidA, chord ({ "0", "127" }), "3"), true },
        { chordSetXml ("not a uuid", chord ({ "60" })), true },
        { chordSetXml (uuidA, chord ({ "60.5" })), false },
        { chordSetXml (uuidA, chord ({ " 61x" })), false },
        { chordSetXml (uuidA, chord ({ "128" })), false },
        { chordSetXml (uuidA, chord ({ "-1" })), false },
        { chordSetXml (uuidA, chord ({ "+60" })), false },
        { chordSetXml (uuidA, chord ({ "060" })), false },
        { chordSetXml (uuidA, chord ({ "60" }) + "<CHORD/>"), false },
        { chordSetXml (uuidA, "<CHORD><NOTE/></CHORD>"), false },
        { chordSetXml (uuidA, ""), false },
        { chordSetXml (uuidA, chord ({ "60" }), "1"), false },
        { chordSetXml ({}, chord ({ "60" })), false },
        { "<PRESET version=\"2\" uuid=\"x\"><CHORD><NOTE MIDI=\"60\"/></CHORD></PRESET>", false },
    };

    UserFolder folder;

    for (const auto& row : rows)
    {
        const auto element = juce::parseXML (row.document);
        // The element overload and the file overload must agree on each row, so a rule added to
        // one has to hold for the other.
        EXPECT_EQ (ChordSets::validateChordSetXMLV2 (element.get()), row.valid) << row.document;
        EXPECT_EQ (ChordSets::validateChordSetXMLV2 (folder.write ("Check.xml", row.document)), row.valid) << row.document;
    }

    EXPECT_FALSE (ChordSets::validateChordSetXMLV2 (nullptr));
    EXPECT_FALSE (ChordSets::validateChordSetXMLV2 (folder.folder().getChildFile ("Missing.xml")));
    EXPECT_FALSE (ChordSets::validateChordSetXMLV2 (folder.write ("Evil.xml", "<!DOCTYPE x>" + chordSetXml (uuidA, chord ({ "60" })))));
    // The exact messages show which rule refused the file. For the raw bytes the reason comes from
    // the content itself, not from a failed parse.
    EXPECT_EQ (ChordSets::checkChordSetXMLV2 (folder.writeBytes ("Loop.xml", loopingDocument)).getErrorMessage(),
               "holds a processing instruction");
    EXPECT_EQ (ChordSets::checkChordSetXMLV2 (folder.writeBytes ("Cut.xml", cutDocument)).getErrorMessage(),
               "not valid UTF-8");
    EXPECT_EQ (ChordSets::checkChordSetXMLV2 (juce::parseXML (chordSetXml (uuidA, chord ({ "128" }))).get()).getErrorMessage(),
               "MIDI \"128\" is not a note from 0 to 127");
}

// Beyond the two accepted spellings, the rows fail for missing dashes, version digit 5, variant
// digit 7, a leading space and empty text.
TEST (ChordSetsUserFiles, UuidValidation)
{
    const struct
    {
        const char* text;
        bool valid;
    } rows[] {
        { "3f2b8a4e-5c1d-4e7a-9b0c-2d4e6f8a0b1c", true },  { "3F2B8A4E-5C1D-4E7A-9B0C-2D4E6F8A0B1C", true },
        { "3f2b8a4e5c1d4e7a9b0c2d4e6f8a0b1c", false },      { "3f2b8a4e-5c1d-5e7a-9b0c-2d4e6f8a0b1c", false },
        { "3f2b8a4e-5c1d-4e7a-7b0c-2d4e6f8a0b1c", false },  { " 3f2b8a4e-5c1d-4e7a-9b0c-2d4e6f8a0b1c", false },
        { "", false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (ChordSets::validateUuid (row.text), row.valid) << row.text;

    // A default-constructed juce::Uuid is a new random one, so freshly generated ids must pass the
    // same rule in their dashed form.
    EXPECT_TRUE (ChordSets::validateUuid (juce::Uuid().toDashedString()));
}

TEST (ChordSetsUserFiles, ExportedXml)
{
    EXPECT_EQ (ChordSets::createXMLFromChordSet (nullptr), nullptr);

    ChordSets chordSets;
    const auto chords = std::vector { MusicTheory::ChordsData::get().getChordFromName ("C", "maj"),
                                      MusicTheory::ChordsData::get().getChordFromName ("A", "min") };
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Export.xml");
    const auto set = chordSets.createUserChordSetFromChords (file, chords);
    ASSERT_NE (set, nullptr);
    // A set made from chords takes the full file name, extension included, as its name, and has an
    // empty category and id 0. Sets loaded from the user folder drop the extension instead.
    EXPECT_EQ ((std::tuple { set->name, set->fileName, set->category, set->id }), (std::tuple { "Export.xml", "Export.xml", "", 0 }));
    EXPECT_EQ (set->voicings[0]->intervals, std::vector<int> ({ 0, 4, 7 }));
    EXPECT_EQ (set->voicings[1]->kind, "userChordSet");

    const auto xml = ChordSets::createXMLFromChordSet (set);
    EXPECT_TRUE (ChordSets::validateChordSetXMLV2 (xml.get()));
    EXPECT_EQ (juce::Uuid (xml->getStringAttribute ("uuid")), set->uuid);
    EXPECT_EQ (xml->getNumChildElements(), 2);
    // The current layout has no name attribute, because a loaded set is named after its file.
    EXPECT_FALSE (xml->hasAttribute ("name"));

    // Export adds 60 to each interval and applies the same 12 to 127 limits as loading. -60 and 0
    // give 0 and 60, so one note stays. -49 and 68 give 11 and 128, so the chord is dropped. -48
    // and 67 give 12 and 127, and both stay.
    const auto edges = std::make_shared<const ChordSet> (
        "Edges", ChordSet::Voicings { std::make_shared<MusicTheory::Voicing> (std::vector { -60, 0 }, "user", 0, 0),
                                      std::make_shared<MusicTheory::Voicing> (std::vector { -49, 68 }, "user", 0, 0),
                                      std::make_shared<MusicTheory::Voicing> (std::vector { -48, 67 }, "user", 0, 0) },
        "User", ".", juce::Uuid(), 0, "User", "User", "User", "Edges.xml");
    const auto edgesXml = ChordSets::createXMLFromChordSet (edges);
    ASSERT_EQ (edgesXml->getNumChildElements(), 2);
    EXPECT_EQ (edgesXml->getChildElement (0)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<CHORD><NOTE MIDI=\"60\"/></CHORD>");
    EXPECT_EQ (edgesXml->getChildElement (1)->getChildElement (1)->getIntAttribute ("MIDI"), 127);
}

// Mutations of valid files, old and new layout: whatever the bytes, loading neither crashes nor
// touches anything outside the folder, and a second load finds the same sets.
TEST (ChordSetsUserFiles, MalformedCorpus)
{
    UserFolder folder;
    const juce::String seeds[] { chordSetXml (uuidA, twoChords), olderLayout, chordSetXml ({}, twoChords) };
    // A fixed seed gives the same 120 files on each run, so a failure can be reproduced.
    juce::Random random (19);

    for (int i = 0; i < 120; ++i)
    {
        auto text = seeds[i % 3];

        // The limit is drawn again on each pass, so a file gets between one and six edits, with
        // small numbers more likely.
        for (int edit = 0; edit < 1 + random.nextInt (6); ++edit)
        {
            // An earlier edit may have cut the text to nothing, and nextInt needs an upper bound
            // of at least 1.
            const auto at = random.nextInt (juce::jmax (1, text.length()));
            static const char* pieces[] { "<", ">", "\"", "/", "&", "<!--", "]]>", "\xc3\xa9", "../", "<CHORD>", "MIDI=\"-7\"", "" };
            // The 12 must match the number of entries in pieces.
            const auto* piece = pieces[random.nextInt (12)];
            // Either overwrites up to three characters with the piece, or cuts the text off at
            // that point. The pointer type marks the piece as UTF-8, which the accented letter
            // needs.
            text = random.nextBool() ? text.replaceSection (at, random.nextInt (4), juce::CharPointer_UTF8 (piece)) : text.substring (0, at);
        }

        folder.write ("Corpus/" + juce::String (i) + ".xml", text);
    }

    const auto before = folder.outsideFiles();
    ChordSets chordSets;
    chordSets.initUserChordSetsFromXML (folder.folder());
    const auto first = chordSets.getEntriesForCategory ("User", {});
    // Reads the files as the first load left them, including conversions and new ids.
    chordSets.initUserChordSetsFromXML (folder.folder());
    const auto second = chordSets.getEntriesForCategory ("User", {});

    // Conversions rename files, so the second load may take them in another order.
    const auto byUuid = [] (const ChordSets::SetList& sets)
    {
        std::map<juce::Uuid, juce::String> names;

        for (const auto& set : sets)
            names[set->uuid] = set->name;

        return names;
    };

    // Without this, two loads that both found nothing would compare equal and the test would prove
    // little.
    EXPECT_FALSE (first.empty());
    // Equal ids across the loads mean that each repaired UUID reached the disk; one kept just in
    // memory would be generated anew.
    EXPECT_EQ (byUuid (first), byUuid (second));

    EXPECT_EQ (folder.outsideFiles(), before);
}
} // namespace
} // namespace Tonvia::Data

/*
 * Builds phrase libraries in memory for the tests, in the form the loader reads: JSON phrase files
 * inside a zip, plus a tagging table. buildLibrary runs the whole chain, from fixtures to JSON to
 * zip to a freshly cleared library, while the smaller steps can be called alone for archives with
 * odd entries. Derived UUIDs and zip times don't depend on the clock or on chance, so the same
 * fixtures give the same data on each run.
 */
#include "ExpressionFixtures.h"

namespace Tonvia::Test
{
juce::Uuid fixtureUuid (const PhraseFixture& phrase)
{
    if (phrase.uuid.isNotEmpty())
        return juce::Uuid { phrase.uuid.removeCharacters ("-") };

    // A repeatable UUID per phrase, so tests can look phrases up.
    const auto path = phrase.folder + "/" + phrase.subfolder + "/" + phrase.name;
    // Each 64-bit hash is padded to 16 hex digits, so two of them fill the 32 digits of a UUID;
    // without the padding a small hash would leave it short. Phrases with equal folder, subfolder
    // and name get the same UUID.
    const auto hex = [] (const juce::String& text) { return juce::String::toHexString (text.hashCode64()).paddedLeft ('0', 16); };
    return juce::Uuid { hex (path) + hex (path + "#") };
}

juce::String makePhraseJson (const PhraseFixture& phrase)
{
    auto meta = std::make_unique<juce::DynamicObject>();
    meta->setProperty ("ticksPerBeat", 480);

    if (phrase.withTimeSignature)
    {
        auto signature = std::make_unique<juce::DynamicObject>();
        signature->setProperty ("numerator", 3);
        signature->setProperty ("denominator", 4);
        meta->setProperty ("timeSignature", signature.release());
    }

    juce::Array<juce::var> notes, events;
    for (size_t i = 0; i < phrase.notes.size(); ++i)
    {
        notes.add (phrase.notes[i]);
        auto event = std::make_unique<juce::DynamicObject>();
        for (const auto* key : { "noteId", "noteIndex" })
            event->setProperty (key, static_cast<int> (i));
        event->setProperty ("noteNumber", phrase.notes[i]);
        event->setProperty ("velocity", 100);
        // One beat is 480 ticks, so three notes start at 0, 480 and 960, and lastPosition below is
        // 1440, the end of the last note.
        event->setProperty ("position", static_cast<int> (i) * 480);
        event->setProperty ("position_offset", 0);
        event->setProperty ("duration", 480);
        event->setProperty ("duration_offset", 0);
        events.add (event.release());
    }

    meta->setProperty ("allNotesNumber", notes);
    meta->setProperty ("lastPosition", static_cast<int> (phrase.notes.size()) * 480);

    auto data = std::make_unique<juce::DynamicObject>();
    data->setProperty ("metaData", meta.release());
    data->setProperty ("events", events);

    auto root = std::make_unique<juce::DynamicObject>();
    root->setProperty ("name", phrase.name);
    root->setProperty ("folder", phrase.folder);
    root->setProperty ("subfolder", phrase.subfolder);
    root->setProperty ("uuid", fixtureUuid (phrase).toDashedString());
    root->setProperty ("octaveDiff", 0);
    root->setProperty ("expressionsData", data.release());
    return juce::JSON::toString (juce::var (root.release()), true);
}

juce::MemoryBlock makeZip (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::ZipFile::Builder builder;

    // The builder takes ownership of each stream, and the stream keeps its own copy of the text.
    // The fixed time stops the clock from changing the archive bytes.
    for (const auto& [path, text] : entries)
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9, path,
                          juce::Time (2024, 0, 1, 0, 0));

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

juce::MemoryBlock makePhraseZip (const std::vector<PhraseFixture>& phrases)
{
    std::vector<std::pair<juce::String, juce::String>> entries { { "Fixture/", {} }, { "Fixture/notes.txt", "not a phrase" } };

    // A slash in a name such as 6/8 1 would add a folder level to the entry path, so the path gets
    // 6-8 1; the JSON inside keeps the real name.
    for (const auto& phrase : phrases)
        entries.emplace_back ("Fixture/" + phrase.folder + "/" + phrase.name.replaceCharacter ('/', '-') + ".json",
                              makePhraseJson (phrase));

    return makeZip (entries);
}

std::string makeTaggingJson (const std::vector<TagRow>& rows)
{
    juce::Array<juce::var> table;

    for (const auto& row : rows)
    {
        auto object = std::make_unique<juce::DynamicObject>();
        object->setProperty ("Type", row.type);
        object->setProperty ("Name", row.name);
        object->setProperty ("Feel/Mood", row.mood);
        object->setProperty ("Genre", row.genre);
        table.add (object.release());
    }

    return juce::JSON::toString (table, true).toStdString();
}

void buildLibrary (Data::ExpressionSets& library, const std::vector<PhraseFixture>& phrases, const std::vector<TagRow>& rows)
{
    const auto zip = makePhraseZip (phrases);
    // Clearing first leaves only the given phrases in the library. The load gets a bare pointer to
    // the bytes of zip, which therefore has to stay alive during the call.
    library.clearExpressionsSets();
    library.initExpressionsSetsFromJSON (zip.getData(), zip.getSize(), makeTaggingJson (rows));
}
} // namespace Tonvia::Test

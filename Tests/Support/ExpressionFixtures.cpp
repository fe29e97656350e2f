/*
 * Turns a PhraseFixture into the forms the phrase library works with: an ExpressionSet built in
 * memory, or phrase JSON packed into a zip. Both routes take their events from makeEvents, their
 * UUID from fixtureUuid and their length from lastPositionOf, so the two forms of one phrase agree
 * on these. buildLibrary runs the archive route to its end: makePhraseZip calls makePhraseJson for
 * each phrase, and the zip goes to the library with the tagging table.
 */
#include "Support/ExpressionFixtures.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"

namespace Tonvia::Test
{
// A given UUID wins; otherwise it depends on folder, subfolder and name alone, so two phrases
// equal in all three share one UUID even if their notes differ.
juce::Uuid fixtureUuid (const PhraseFixture& phrase)
{
    if (phrase.uuid.isNotEmpty())
        return juce::Uuid { phrase.uuid.removeCharacters ("-") };

    // A repeatable UUID per phrase, so tests can look phrases up.
    const auto path = phrase.folder + "/" + phrase.subfolder + "/" + phrase.name;
    // toHexString drops leading zeros, so each 64-bit hash is padded to 16 digits; two of them
    // make the 32 digits of a 16-byte UUID. The "#" makes the second half differ from the first.
    const auto hex = [] (const juce::String& text) { return juce::String::toHexString (text.hashCode64()).paddedLeft ('0', 16); };
    return juce::Uuid { hex (path) + hex (path + "#") };
}

std::vector<Data::ExpressionEvent> makeEvents (const PhraseFixture& phrase)
{
    std::vector<EventFixture> rows = phrase.events;

    // Notes 60, 64, 67 at 480 ticks per beat give events at 0, 480 and 960, each 480 long with
    // velocity 100. An empty list means these defaults, so only a phrase without notes ends up
    // without events.
    if (rows.empty())
        for (size_t i = 0; i < phrase.notes.size(); ++i)
            rows.push_back ({ static_cast<int> (i), static_cast<int> (i) * phrase.ticksPerBeat, phrase.ticksPerBeat, 100 });

    std::vector<Data::ExpressionEvent> events;

    for (size_t i = 0; i < rows.size(); ++i)
    {
        // An index outside the notes is kept in the event as given and only its note number falls
        // back to 0, so a test can describe an event that points at no note.
        const auto& row = rows[i];
        const auto inRange = row.noteIndex >= 0 && row.noteIndex < static_cast<int> (phrase.notes.size());
        events.push_back ({ static_cast<std::int32_t> (i), row.noteIndex, inRange ? phrase.notes[(size_t) row.noteIndex] : 0,
                            row.velocity, row.position, 0, row.duration, 0 });
    }

    return events;
}

namespace
{
int lastPositionOf (const std::vector<Data::ExpressionEvent>& events)
{
    // The latest end counts, not the end of the last row, because rows may come in any order and
    // an early note may outlast later ones. Without events the result is 0.
    int last = 0;

    for (const auto& event : events)
        last = std::max (last, event.position + event.duration);

    return last;
}
} // namespace

std::shared_ptr<const Data::ExpressionSet> makeExpressionSet (const PhraseFixture& phrase,
                                                              std::shared_ptr<const Data::ExpressionSet> minorTwin)
{
    Data::ExpressionsData data;
    data.metaData.ticksPerBeat = phrase.ticksPerBeat;
    data.metaData.timeSignature = phrase.timeSignature;
    data.metaData.allNotesNumber.assign (phrase.notes.begin(), phrase.notes.end());
    data.events = makeEvents (phrase);
    data.metaData.lastPosition = lastPositionOf (data.events);

    // A name the catalogue lacks stops a debug build at the assertion; a release build goes on
    // with a default ScaleId, as for an empty name.
    const auto scale = phrase.baseScale.isEmpty() ? nullptr : MusicTheory::ScalesData::get().getScaleFromName (phrase.baseScale);
    jassert (phrase.baseScale.isEmpty() || scale != nullptr);

    const Data::ExpressionSet set { fixtureUuid (phrase), phrase.name, phrase.folder, phrase.subfolder, {}, {}, {},
                                    std::move (data), phrase.octaveDiff,
                                    scale != nullptr ? scale->getScaleId() : MusicTheory::ScaleId {}, std::move (minorTwin) };
    return std::make_shared<const Data::ExpressionSet> (set.withSortedEvents());
}

juce::String makePhraseJson (const PhraseFixture& phrase)
{
    auto meta = std::make_unique<juce::DynamicObject>();
    meta->setProperty ("ticksPerBeat", phrase.ticksPerBeat);

    // Without this property a reader meets a file that has no time signature; makeExpressionSet
    // sets one regardless of the flag.
    if (phrase.withTimeSignature)
    {
        // release() passes the object to a juce::var, which owns it by reference count; a
        // unique_ptr that kept it would delete it a second time.
        auto signature = std::make_unique<juce::DynamicObject>();
        signature->setProperty ("numerator", phrase.timeSignature.numerator);
        signature->setProperty ("denominator", phrase.timeSignature.denominator);
        meta->setProperty ("timeSignature", signature.release());
    }

    juce::Array<juce::var> notes, events;

    for (const auto note : phrase.notes)
        notes.add (note);

    const auto rows = makeEvents (phrase);

    for (const auto& row : rows)
    {
        auto event = std::make_unique<juce::DynamicObject>();
        event->setProperty ("noteId", row.noteId);
        event->setProperty ("noteIndex", row.noteIndex);
        event->setProperty ("noteNumber", row.noteNumber);
        event->setProperty ("velocity", row.velocity);
        event->setProperty ("position", row.position);
        event->setProperty ("position_offset", 0);
        event->setProperty ("duration", row.duration);
        event->setProperty ("duration_offset", 0);
        events.add (event.release());
    }

    // A var made from an array holds a copy, so notes and events must be complete before they are
    // set as properties.
    meta->setProperty ("allNotesNumber", notes);
    meta->setProperty ("lastPosition", lastPositionOf (rows));

    auto data = std::make_unique<juce::DynamicObject>();
    data->setProperty ("metaData", meta.release());
    data->setProperty ("events", events);

    auto root = std::make_unique<juce::DynamicObject>();
    root->setProperty ("name", phrase.name);
    root->setProperty ("folder", phrase.folder);
    root->setProperty ("subfolder", phrase.subfolder);
    root->setProperty ("uuid", fixtureUuid (phrase).toDashedString());
    root->setProperty ("octaveDiff", phrase.octaveDiff);
    root->setProperty ("expressionsData", data.release());
    return juce::JSON::toString (juce::var (root.release()), true);
}

juce::MemoryBlock makeZip (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::ZipFile::Builder builder;

    // The builder owns each stream and reads it only in writeToStream. The fixed file time keeps
    // the clock out of the archive, so equal entries give equal bytes.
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

    // A slash in a name would open another folder level: "A/B" in folder "F" becomes
    // "Fixture/F/A-B.json". The subfolder is carried by the JSON only.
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
    // The library is handed a raw pointer into the zip, so the block stays in a local for the
    // length of the call.
    const auto zip = makePhraseZip (phrases);
    library.clearExpressionsSets();
    library.initExpressionsSetsFromJSON (zip.getData(), zip.getSize(), makeTaggingJson (rows));
}
} // namespace Tonvia::Test

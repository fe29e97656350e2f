// cereal's configuration of RapidJSON (throwing assertions, NaN and infinities) must be the one
// every RapidJSON user of the program sees, so it comes first.
#include <cereal/archives/json.hpp>

#include "Sequencer/JsonTreeWriter.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace Tonvia::Sequencer
{
namespace
{
using Writer = RAPIDJSON_NAMESPACE::PrettyWriter<RAPIDJSON_NAMESPACE::StringBuffer,
                                                 RAPIDJSON_NAMESPACE::UTF8<>,
                                                 RAPIDJSON_NAMESPACE::UTF8<>,
                                                 RAPIDJSON_NAMESPACE::CrtAllocator,
                                                 RAPIDJSON_NAMESPACE::kWriteNanAndInfFlag>;

// Streams a tree to the writer while walking it, with no copy built in between. The overload of
// write is picked by the type an entry holds, and a nested tree leads back into writeTree, so the
// depth of calls follows the depth of the tree.
class TreeWriter
{
public:
    explicit TreeWriter (Writer& writerToUse) : writer (writerToUse) {}

    void writeTree (const SerializedData& tree)
    {
        writer.StartObject();
        writer.Key ("value0");
        writer.StartArray();

        for (const auto& [key, value] : tree.getValues())
            writeEntry (key, value);

        writer.EndArray();
        writer.EndObject();
    }

private:
    void writeEntry (const std::string& key, const SerializableTypes& value)
    {
        writer.StartObject();
        writer.Key ("key");
        writeText (key);
        writer.Key ("value");
        writer.StartObject();
        writer.Key ("index");
        // The index is the position of the held type in the variant's list. Reordering that list,
        // or inserting a type before its end, would change the meaning of texts already written.
        writer.Int (static_cast<int> (value.index()));
        writer.Key ("data");
        std::visit ([this] (const auto& data) { write (data); }, value);
        writer.EndObject();
        writer.EndObject();
    }

    // The length is passed along, so a text with a zero character inside is written whole instead
    // of ending there.
    void writeText (const std::string& text) { writer.String (text.data(), static_cast<RAPIDJSON_NAMESPACE::SizeType> (text.size())); }

    // An entry without a value still gets its "data" member, as an empty object.
    void write (std::monostate)
    {
        writer.StartObject();
        writer.EndObject();
    }

    void write (bool value) { writer.Bool (value); }
    void write (unsigned char value) { writer.Int (value); }
    void write (unsigned int value) { writer.Uint (value); }
    void write (int value) { writer.Int (value); }
    // Widening to double is exact, so the digits show the float's true value: 0.1f comes out as
    // 0.10000000149011612.
    void write (float value) { writer.Double (static_cast<double> (value)); }
    void write (double value) { writer.Double (value); }
    void write (const std::string& value) { writeText (value); }
    void write (const SerializedData& value) { writeTree (value); }

    void write (const juce::Uuid& value)
    {
        writer.StartObject();
        writer.Key ("value0");
        writeText (value.toString().toStdString());
        writer.EndObject();
    }

    // A fixed-size array is an object with the members "value0" to "value15".
    void write (const std::array<unsigned char, 16>& value)
    {
        writer.StartObject();

        for (std::size_t i = 0; i < value.size(); ++i)
        {
            writeText ("value" + std::to_string (i));
            write (value[i]);
        }

        writer.EndObject();
    }

    // Each element takes the overload of its own type, so a vector of trees recurses through
    // writeTree. An empty vector gives an empty array.
    template <class Element>
    void write (const std::vector<Element>& elements)
    {
        writer.StartArray();

        for (const auto& element : elements)
            write (element);

        writer.EndArray();
    }

    Writer& writer;
};
} // namespace

std::string JsonTreeWriter::write (const SerializedData& tree)
{
    RAPIDJSON_NAMESPACE::StringBuffer buffer;
    Writer writer (buffer);
    writer.SetIndent (' ', 4);

    // This object is the outer of the two "value0" levels; writeTree opens the inner one.
    writer.StartObject();
    writer.Key ("value0");
    TreeWriter (writer).writeTree (tree);
    writer.EndObject();

    // Copies the text out before the buffer ends with this call.
    return { buffer.GetString(), buffer.GetSize() };
}
} // namespace Tonvia::Sequencer

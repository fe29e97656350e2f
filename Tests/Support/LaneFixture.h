#pragma once

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"
#include "Support/ProcessorFixture.h"
#include "UI/Base/TrackComponent.h"
#include "UI/Utility/ITimeline.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tonvia::Test
{
/** A timeline at a fixed number of pixels per bar that lays out the lanes standing on it. */
class LaneTimeline : public UI::Utility::ITimeline
{
public:
    LaneTimeline (Plugin::PluginAudioProcessor& processor, int pixelsPerBar) : ITimeline (processor, pixelsPerBar, 0.0f, false) {}

    double getContentLength() const override
    {
        auto length = 0.0;
        for (auto* lane : lanes)
            length = juce::jmax (length, lane->getContentLength());
        return length;
    }

    void reposition (bool flag) override
    {
        for (auto* lane : lanes)
            lane->reposition (flag);
    }

    std::vector<UI::Base::TrackComponent*> lanes;
};

/** A processor with the page's clip holders and lanes at 100 pixels per bar on a one-bar grid;
    helpers place clips and read the project's JSON, the text undo must give back. */
class LaneFixture
{
public:
    using ClipPtr = std::shared_ptr<Sequencer::Clip>;
    static constexpr Sequencer::ActionContext userEdit { true, true, true, true };

    LaneFixture() { setGrid (0.0f); }

    Plugin::PluginAudioProcessor& processor() { return *host.processor; }
    Sequencer::Arrangement& main() { return *processor().getArrangement(); }
    Sequencer::UndoManager& undoManager() { return processor().getUndoManager(); }
    std::shared_ptr<Sequencer::Track> mainMaster() { return main().getMasterTrack(); }

    void setGrid (float exponent) { processor().getParameterManager().setValue ("grid_size", exponent, false); }

    /** A new track at the end of the arrangement. */
    std::shared_ptr<Sequencer::Track> addTrack (Sequencer::Arrangement& arrangement, bool isMaster = false)
    {
        return arrangement.getTrack (arrangement.createTrackAtEnd ({ isMaster, isMaster ? "Chords" : "Notes", "", false }, userEdit));
    }

    /** A new arrangement with a master track, as every arrangement of the system has. */
    std::shared_ptr<Sequencer::Arrangement> addArrangement (const std::string& name)
    {
        const auto arrangement = processor().getProject().createArrangement ({ name, name, true, true }, userEdit).lock();
        addTrack (*arrangement, true);
        return arrangement;
    }

    /** A chord clip of the keys (C major unless given) placed on the track. */
    ClipPtr placeChord (Sequencer::Track& track, double start, double length, std::vector<unsigned char> keys = { 60, 64, 67 })
    {
        auto& arrangement = track.getArrangement();
        const auto uid = arrangement.createNoteSequenceClip ("chord", true, userEdit);
        arrangement.getClip (uid)->getNoteSequence()->setChord (keys, userEdit);
        track.attachClip (uid, start, length, userEdit);
        return arrangement.getClip (uid);
    }

    /** A clip of plain notes placed on the track. */
    ClipPtr placeNotes (Sequencer::Track& track, double start, double length)
    {
        auto& arrangement = track.getArrangement();
        const auto uid = arrangement.createNoteSequenceClip ("notes", false, userEdit);
        track.attachClip (uid, start, length, userEdit);
        return arrangement.getClip (uid);
    }

    /** A lane of the track on the fixture's timeline, 1292 pixels wide. */
    std::unique_ptr<UI::Base::TrackComponent> makeLane (const std::shared_ptr<Sequencer::Track>& track)
    {
        auto lane = std::make_unique<UI::Base::TrackComponent> (processor(), track, &timeline, &selection, &hover);
        lane->setBounds (0, 0, 1292, 52);
        timeline.lanes.push_back (lane.get());
        return lane;
    }

    /** Forgets a lane before it is destroyed. */
    void forget (UI::Base::TrackComponent& lane) { std::erase (timeline.lanes, &lane); }

    /** The project's document, byte for byte. */
    std::string text() { return processor().getProject().serialize().toJSONString(); }

    /** The project's document with each attached transform named by its type and without the
        transform table, for steps that take a clip off a track: putting it back gives it a new
        master transform. Everything else (arrangements, tracks, clips, times, notes,
        properties) is the text byte for byte. */
    std::string json()
    {
        const auto document = juce::JSON::parse (juce::String (text()));
        std::map<juce::int64, juce::var> types;
        collectTransformTypes (document, types);
        return juce::JSON::toString (withTransformTypes (document, types)).toStdString();
    }

    /** Undo gives back `before` and redo `after`, both read with `document`; the step has the
        name. */
    void expectOneStep (const std::string& name, const std::string& before, const std::string& after,
                        std::string (LaneFixture::*document)() = &LaneFixture::text)
    {
        EXPECT_EQ (undoManager().getUndoDescription().toStdString(), name);
        ASSERT_TRUE (undoManager().undo());
        EXPECT_EQ ((this->*document)(), before) << name << ": undo";
        ASSERT_TRUE (undoManager().redo());
        EXPECT_EQ ((this->*document)(), after) << name << ": redo";
    }

private:
    static juce::var entryValue (const juce::var& entry, const char* key)
    {
        return entry.getProperty ("key", {}) == juce::var (key) ? entry["value"]["data"] : juce::var();
    }

    static void collectTransformTypes (const juce::var& node, std::map<juce::int64, juce::var>& types)
    {
        if (const auto* elements = node.getArray())
        {
            juce::var uid, type;
            for (const auto& element : *elements)
            {
                if (const auto found = entryValue (element, "uid"); ! found.isVoid())
                    uid = found;
                if (const auto found = entryValue (element, "transformType"); ! found.isVoid())
                    type = found;
                collectTransformTypes (element, types);
            }
            if (! uid.isVoid() && ! type.isVoid())
                types[static_cast<juce::int64> (uid)] = type;
        }
        else if (auto* object = node.getDynamicObject())
        {
            for (const auto& property : object->getProperties())
                collectTransformTypes (property.value, types);
        }
    }

    static juce::var withTransformTypes (const juce::var& node, const std::map<juce::int64, juce::var>& types)
    {
        if (const auto* elements = node.getArray())
        {
            juce::Array<juce::var> copy;
            for (const auto& element : *elements)
                if (element.getProperty ("key", {}) != juce::var ("transforms"))
                    copy.add (withTransformTypes (element, types));
            return copy;
        }

        auto* object = node.getDynamicObject();

        if (object == nullptr)
            return node;

        if (object->getProperty ("key") == juce::var ("attachedTransforms"))
        {
            juce::Array<juce::var> named;
            for (const auto& uid : *node["value"]["data"].getArray())
                named.add (types.count (static_cast<juce::int64> (uid)) > 0 ? types.at (static_cast<juce::int64> (uid)) : juce::var ("missing"));
            ByText byText;
            named.sort (byText);
            auto* value = new juce::DynamicObject();
            value->setProperty ("data", named);
            auto* entry = new juce::DynamicObject();
            entry->setProperty ("key", "attachedTransforms");
            entry->setProperty ("value", juce::var (value));
            return juce::var (entry);
        }

        auto* copy = new juce::DynamicObject();
        for (const auto& property : object->getProperties())
            copy->setProperty (property.name, withTransformTypes (property.value, types));
        return juce::var (copy);
    }

    struct ByText
    {
        static int compareElements (const juce::var& a, const juce::var& b) { return a.toString().compare (b.toString()); }
    };

public:
    ProcessorFixture host;
    UI::Utility::MultiSelectedItem<ClipPtr> selection;
    UI::Utility::HoveredItem<ClipPtr> hover;
    LaneTimeline timeline { processor(), 100 };
};
} // namespace Tonvia::Test

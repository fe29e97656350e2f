#pragma once

#include "Sequencer/Arrangement.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

namespace Tonvia::State
{
class Create;

/** The named arrangements behind the Create page's rows, handed out by group and index as weak
    pointers. So far it only holds the arrangements it is given. Message thread only. */
class CreateArrangementManager
{
public:
    /** The groups of rows. */
    enum class Group
    {
        Progression,      ///< 0 main, 1 modulation pathway, 2 scale chords
        SecondaryScale,   ///< 0 modulation pathway, 1 dominant, 2 pre-dominant, 3 destination chords
        ModalInterchange, ///< rows 0 to 6
        Mediant,          ///< rows 0 to 3, 4 last played chords
        NeoRiemannian,    ///< rows 0 to 3
        Explore,          ///< row 0
        Colors,           ///< rows 0 to 4
        Sketch            ///< rows 0 to 6
    };

    /** The number of rows of a group. */
    static constexpr int getNumRows (Group group) noexcept
    {
        constexpr std::array<int, numGroups> rows { 3, 4, 7, 5, 4, 1, 5, 7 };
        return rows[static_cast<size_t> (group)];
    }

    /** No rows. */
    CreateArrangementManager() = default;

    /** No rows yet, for the Create page's model; the processor passes false as the flag. */
    CreateArrangementManager (Create& create, bool flag);

    /** Makes the main arrangement Progression row 0 and the scale-chords arrangement row 2, and
        keeps the instrument of the rows. */
    void initArrangements (const std::shared_ptr<Sequencer::Arrangement>& mainArrangement,
                           const std::shared_ptr<Sequencer::Arrangement>& scaleChordSetArrangement,
                           const std::unordered_map<unsigned int, std::shared_ptr<Sequencer::Arrangement>>& projectArrangements,
                           const std::string& instrumentId);

    /** Brings the rows up to date before the state is written; the rows hold nothing of their own yet. */
    void update() {}

    /** The instrument identifier of the rows, as `initArrangements` received it. */
    const std::string& getInstrumentId() const noexcept { return instrument; }

    /** Makes the arrangement the row of the group; an index outside the group is ignored. */
    void setArrangement (Group group, int index, std::weak_ptr<Sequencer::Arrangement> arrangement);

    /** Progression row 0 to 2; empty for any other type. */
    std::weak_ptr<Sequencer::Arrangement> getProgressionArrangement (int type) const { return find (Group::Progression, type); }

    /** Secondary-scale row 0 to 3; empty for any other type. */
    std::weak_ptr<Sequencer::Arrangement> getSecondaryScaleArrangement (int type) const { return find (Group::SecondaryScale, type); }

    /** Modal interchange row 0 to 6; empty otherwise. */
    std::weak_ptr<Sequencer::Arrangement> getModalInterchangeArrangement (int row) const { return find (Group::ModalInterchange, row); }

    /** Mediant row 0 to 4; empty otherwise. */
    std::weak_ptr<Sequencer::Arrangement> getMediantArrangement (int type) const { return find (Group::Mediant, type); }

    /** Neo-Riemannian row 0 to 3; empty otherwise. */
    std::weak_ptr<Sequencer::Arrangement> getNeoRiemannianArrangement (int row) const { return find (Group::NeoRiemannian, row); }

    /** The Explore row. */
    std::weak_ptr<Sequencer::Arrangement> getExploreArrangement() const { return find (Group::Explore, 0); }

    /** Colours row 0 to 4; empty otherwise. */
    std::weak_ptr<Sequencer::Arrangement> getColorsArrangement (int row) const { return find (Group::Colors, row); }

    /** Sketch row 0 to 6; empty otherwise. */
    std::weak_ptr<Sequencer::Arrangement> getSketchArrangement (int row) const { return find (Group::Sketch, row); }

private:
    static constexpr size_t numGroups = 8;
    static constexpr size_t maxRows = 7;

    std::weak_ptr<Sequencer::Arrangement> find (Group group, int index) const;

    std::array<std::array<std::weak_ptr<Sequencer::Arrangement>, maxRows>, numGroups> rows;
    std::string instrument;
};
} // namespace Tonvia::State

#pragma once

#include "Data/TonviaData.h"
#include "State/Browse.h"
#include "State/Create.h"
#include "State/CreateArrangementManager.h"
#include "State/StateHost.h"
#include "Utilities/Constants.h"

#include "Support/ProjectFixture.h"
#include "Support/RegisteredParameters.h"

#include <memory>

namespace Tonvia::Test
{
/** What the Browse and Create models need of the processor: the registered parameters with the
    processor's own "main_tabs", "chord_set_lock", "sec_scale_voicing" and
    "neo_riemannian_minimize_movement", the real content library (shared by the process), a project
    with a main arrangement and a scale-chords arrangement (each with a master track), and the two
    page models. The arrangement manager is made by makeManager. Needs the state, parameters and
    suggestion libraries. */
class FakeStateHost : public State::StateHost
{
public:
    /** On a project of its own. */
    FakeStateHost() : FakeStateHost (std::make_unique<ProjectFixture>()) {}

    /** On another fixture's project, for doubles whose other models read the same project. */
    explicit FakeStateHost (ProjectFixture& projectToUse) : project (projectToUse)
    {
        project.makeTrack (*main, true);
        project.makeTrack (*scaleChords, true);
    }

    ~FakeStateHost() override { manager.reset(); }

    ParameterManager& getParameterManager() override { return parameters.manager; }
    Data::TonviaData& getTonviaData() override { return data; }
    Sequencer::Project& getProject() override { return project.project; }
    Sequencer::UndoManager& getUndoManager() override { return project.undoManager; }
    State::Browse& getBrowseState() override { return browse; }
    State::Create& getCreateState() override { return create; }
    std::shared_ptr<State::CreateArrangementManager> getCreateArrangementManager() const override { return manager; }
    std::shared_ptr<Sequencer::Arrangement> getScaleChordSetArrangement() const override { return scaleChords; }
    float getChordDurationInPpq() const override { return chordDurationInPpq; }

    /** Builds the arrangement manager on the project's arrangements, as the processor links them. */
    State::CreateArrangementManager& makeManager()
    {
        manager.reset();
        manager = std::make_shared<State::CreateArrangementManager> (*this, create, false);
        manager->initArrangements (main, scaleChords, project.project.getArrangements(), "instrument");
        return *manager;
    }

    /** Sets a parameter as the user would. */
    void setParameter (const juce::String& identifier, float value) { parameters.manager.setValueFloat (identifier, value, true); }

    static juce::Array<ParameterManager::ParamData> processorParameters()
    {
        using Registered = RegisteredParameters;
        return { Registered::makeChoice ("main_tabs", "Main Tabs", Plugin::Constants::MAIN_TABS_NAMES),
                 Registered::makeBool ("chord_set_lock", "Chord Set Lock", false, 0.0f),
                 Registered::makeChoice ("sec_scale_voicing", "Secondary Scale Voicing", { "Triad", "7th", "9th", "11th", "13th" }),
                 Registered::makeBool ("neo_riemannian_minimize_movement", "Neo-Riemannian Minimize Movement", false, 0.0f) };
    }

    /** The content library, built once per test process: it is only read, and building it is slow. */
    static Data::TonviaData& sharedContent()
    {
        static const juce::TemporaryFile userFolder;
        static Data::TonviaData content { userFolder.getFile() };
        return content;
    }

    RegisteredParameters parameters { processorParameters() };
    Data::TonviaData& data = sharedContent();
    std::unique_ptr<ProjectFixture> ownProject;
    ProjectFixture& project;
    std::shared_ptr<Sequencer::Arrangement> main = project.makeArrangement ({ "", "arrange", true, true });
    std::shared_ptr<Sequencer::Arrangement> scaleChords = project.makeArrangement ({ "", "scale_chord_set", false, true });
    float chordDurationInPpq = 4.0f;
    State::Browse browse { *this };
    State::Create create { *this };
    std::shared_ptr<State::CreateArrangementManager> manager;

private:
    explicit FakeStateHost (std::unique_ptr<ProjectFixture> owned) : FakeStateHost (*owned) { ownProject = std::move (owned); }
};
} // namespace Tonvia::Test

/*
 * Holds one array of state words and puts a cache per state in front of it, so that a write
 * through any cache changes the shared words and marks only that state's lists stale. Model and
 * Browse callbacks, hover and playback all end in these caches. Views read the words directly,
 * compare them with their own snapshot through shouldRepaint, and record what they paint with
 * willRepaint. Labels lie outside the words, so they report changes through a repaint flag per
 * key.
 */
#include "KeyState/KeyboardStateManager.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "Playback/LiveHost.h"
#include "Sequencer/Chord.h"

namespace Tonvia
{
namespace
{
constexpr float defaultVelocity = 127.0f;
}

KeyboardStateManager::KeyboardStateManager()
{
    // A cache's index equals its state number; every lookup below relies on this.
    for (int state = 0; state < KeyStateBitSet::NumStates; ++state)
        caches[static_cast<size_t> (state)] = std::make_unique<KeyStateCache> (static_cast<KeyStateBitSet::State> (state), words);

    velocities.fill (defaultVelocity);
}

// The delegated constructor has built all caches before the registrations here, so a callback
// finds them ready.
KeyboardStateManager::KeyboardStateManager (Playback::LiveHost& hostToUse) : KeyboardStateManager()
{
    host = &hostToUse;
    modelObserver = std::make_unique<Sequencer::ScopedObserver<KeyboardStateManager, Bind::Model>> (*this, host->getBindModel());
    host->getBrowse().addListener (this);
}

KeyboardStateManager::~KeyboardStateManager()
{
    // The host is used here, so it must outlive this object.
    if (host != nullptr)
        host->getBrowse().removeListener (this);
}

void KeyboardStateManager::setKeyState (int key, KeyStateBitSet::State state, bool on) const noexcept
{
    if (isValidKey (key) && KeyStateBitSet::isValid (state))
        caches[static_cast<size_t> (state)]->setKeyState (key, on);
}

void KeyboardStateManager::setKeyState (const std::vector<int>& keys, KeyStateBitSet::State state, bool on) const
{
    if (KeyStateBitSet::isValid (state))
        caches[static_cast<size_t> (state)]->setKeyState (keys, on);
}

void KeyboardStateManager::setAllKeyState (KeyStateBitSet::State state, bool on) const noexcept
{
    if (KeyStateBitSet::isValid (state))
        caches[static_cast<size_t> (state)]->setAllKeyStates (on);
}

const KeyStateBitSet& KeyboardStateManager::getStateForKey (int key) const noexcept
{
    // A reference is returned, so the fallback has to be a member that lives on; its bits stay
    // clear and every test on it gives false.
    return isValidKey (key) ? words[static_cast<size_t> (key)] : noKey;
}

std::vector<int> KeyboardStateManager::getKeysForState (KeyStateBitSet::State state, bool withState) const
{
    if (! KeyStateBitSet::isValid (state))
        return {};

    return caches[static_cast<size_t> (state)]->getKeys (withState);
}

bool KeyboardStateManager::isDown (int key) const noexcept
{
    const auto& word = getStateForKey (key);
    return word.test (KeyStateBitSet::LivePlaying) || word.test (KeyStateBitSet::ArrangementPlaying) || word.test (KeyStateBitSet::KeysLockPlaying);
}

bool KeyboardStateManager::isHighlighted (int key) const noexcept
{
    const auto& word = getStateForKey (key);
    return word.test (KeyStateBitSet::Highlighted) || word.test (KeyStateBitSet::HoveredChordNote);
}

void KeyboardStateManager::onBoundKeysChanged (const std::vector<std::uint8_t>& keys)
{
    // Clearing first drops keys that are missing from the new list, and leaves none marked when
    // the mode check below returns.
    setAllKeyState (KeyStateBitSet::BoundKey, false);

    if (host != nullptr && host->isInCircleOfFifthMode())
        return;

    for (const auto key : keys)
        setKeyState (key, KeyStateBitSet::BoundKey, true);
}

void KeyboardStateManager::selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale)
{
    shownScale = std::move (scale);
    auto& cache = *caches[static_cast<size_t> (KeyStateBitSet::ScaleNote)];
    // Clears the old scale's bits as well as the lists, so a null scale needs no further work.
    cache.reset();

    if (shownScale == nullptr)
        return;

    std::vector<int> keys;

    for (int key = 0; key < numKeys; ++key)
        for (const auto& note : shownScale->getNotes())
            if (key % 12 == note->getPitch() % 12)
            {
                keys.push_back (key);
                break;
            }

    cache.setKeyState (keys, true);
}

void KeyboardStateManager::setScaleOverride (bool override, std::shared_ptr<MusicTheory::Scale> scale)
{
    // The given scale is ignored when the override ends; without a host the marks are then
    // cleared.
    if (override)
        selectedScaleChanged (std::move (scale));
    else
        selectedScaleChanged (host != nullptr ? host->getBrowse().getScale() : nullptr);
}

void KeyboardStateManager::setHoveredChord (const std::shared_ptr<Sequencer::Chord>& chord)
{
    auto& cache = *caches[static_cast<size_t> (KeyStateBitSet::HoveredChordNote)];
    cache.reset();

    if (chord == nullptr)
        return;

    std::vector<int> keys;

    for (const auto note : chord->getMidiNotes())
        if (isValidKey (note))
            keys.push_back (note);

    // One call for the whole list marks the cache stale once instead of once per note.
    cache.setKeyState (keys, true);
}

void KeyboardStateManager::setKeyName (int key, const juce::String& name)
{
    if (! isValidKey (key))
        return;

    keyNames[static_cast<size_t> (key)] = name;
    repaintFlags[static_cast<size_t> (key)].store (true);
}

juce::String KeyboardStateManager::getKeyName (int key) const
{
    return isValidKey (key) ? keyNames[static_cast<size_t> (key)] : juce::String();
}

void KeyboardStateManager::resetKeyNames()
{
    for (int key = 0; key < numKeys; ++key)
    {
        keyNames[static_cast<size_t> (key)].clear();
        repaintFlags[static_cast<size_t> (key)].store (true);
    }
}

void KeyboardStateManager::setKeyVelocity (int key, float velocity) noexcept
{
    if (isValidKey (key))
        velocities[static_cast<size_t> (key)] = velocity;
}

float KeyboardStateManager::getMidiNoteVelocity (int key) const noexcept
{
    return isValidKey (key) ? velocities[static_cast<size_t> (key)] : 0.0f;
}

void KeyboardStateManager::resetKeyVelocity() noexcept { velocities.fill (defaultVelocity); }

bool KeyboardStateManager::shouldRepaint (const Snapshot& snapshot, int key) noexcept
{
    if (! isValidKey (key))
        return false;

    const auto index = static_cast<size_t> (key);
    // The flag is exchanged first because || stops at the first true: with the order reversed, a
    // changed word would leave the flag raised and cause a second repaint.
    return repaintFlags[index].exchange (false) || words[index] != snapshot[index];
}

void KeyboardStateManager::willRepaint (Snapshot& snapshot, int key) const noexcept
{
    // Until this copy is taken, a changed word keeps shouldRepaint answering true.
    if (isValidKey (key))
        snapshot[static_cast<size_t> (key)] = words[static_cast<size_t> (key)];
}
} // namespace Tonvia

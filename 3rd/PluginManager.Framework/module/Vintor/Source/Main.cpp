/*
 * Hands JUCE a factory for the probe application, then lets the framework's own main run it.
 */
#include "Vintor.h"

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new pluginmanager::Vintor();
}

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}

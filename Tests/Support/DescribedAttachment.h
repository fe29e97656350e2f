#pragma once

#include "Plugin/IAttachment.h"

#include <vector>

namespace Tonvia::Test
{
/** An attachment over a description the test writes: a value that may stand for several that
    differ (`isConsistent`), a choice or a 16-byte table. Setters store the value in the
    description, keep it in `written` and tell the observers. */
class DescribedAttachment : public IAttachment
{
public:
    explicit DescribedAttachment (ParameterManager::ParamData data = {}) : description (std::move (data)) {}

    void setValue (ParamValue value, bool, bool) override
    {
        written.push_back (value);

        if (const auto* big = std::get_if<ParameterManager::BigValue> (&value))
        {
            description.bigValue = *big;
            notify<Observer> ([this] (Observer* o) { o->onAttachmentParameterBigValueChanged (*this, description.bigValue); });
            return;
        }

        description.value = std::holds_alternative<int> (value) ? static_cast<float> (std::get<int> (value)) : std::get<float> (value);
        sendInitialUpdate();
    }

    const ParameterManager::ParamData& getParamData() const override { return description; }

    void setValueAsCompleteGesture (float value) override
    {
        ++completeGestures;
        setValue (value, true, true);
    }

    void sendInitialUpdate() override
    {
        notify<Observer> ([this] (Observer* o) { o->onAttachmentParameterChanged (*this, description.value, true); });
    }

    ParameterManager::ParamData description;
    std::vector<ParamValue> written;
    int completeGestures = 0;
};
} // namespace Tonvia::Test

#pragma once

#include "wizard/CParameterPage.h"

#include <memory>

// A parameter page over its private copy of a TData: a full object of the
// data class, never the caller's object, created with the class's defaults
// on first use. TData offers GetData(TData&) and SetData(const TData&).
template <typename TData> class CParameterPageOf : public CParameterPage {
public:
    using CParameterPage::CParameterPage;

    void GetData(ICopyClass& Dst) override {
        if (auto* target = dynamic_cast<TData*>(&Dst))
            Data().GetData(*target);
    }
    void SetData(const ICopyClass& Src) override {
        if (const auto* source = dynamic_cast<const TData*>(&Src))
            Data().SetData(*source);
    }

protected:
    TData& Data() {
        if (!m_Data)
            m_Data = std::make_unique<TData>();
        return *m_Data;
    }

private:
    std::unique_ptr<TData> m_Data;
};

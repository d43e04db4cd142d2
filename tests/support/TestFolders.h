#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Gives every test its own program folder, its own configuration folder
// (XDG_CONFIG_HOME) and a fixed locale, so that no test touches the user's
// files or depends on the machine's regional settings.
class TestFolders : public ::testing::EmptyTestEventListener {
public:
    // The folder the program under test takes as its own in the running test.
    static QString programFolder();
    static QString configFolder();
    // The locale every test starts with.
    static const char* fixedLocaleName() { return "en_US"; }

    void OnTestStart(const ::testing::TestInfo& info) override;
    void OnTestEnd(const ::testing::TestInfo& info) override;
};

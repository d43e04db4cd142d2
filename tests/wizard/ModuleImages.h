#pragma once

#include "model/IModuleProgramMemory.h"
#include "model/MemoryImage.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <vector>

// The device images of every address group of an object, each as long as its
// group; what a wizard or a transfer leaves alone keeps its images.
inline std::vector<QByteArray> ModuleImages(IModuleProgramMemory& object) {
    std::vector<QByteArray> images;
    for (qint16 group = 0; group < object.TotalAddressGroup(); ++group) {
        QByteArray ab = MemoryImage::Make();
        EXPECT_TRUE(object.ConvertUserSetupToMemorySetup(group, ab)) << group;
        images.push_back(ab.left(2 * object.TotalWordGroup(group)));
    }
    return images;
}

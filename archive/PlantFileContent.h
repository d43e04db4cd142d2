#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

// One group block of a plant file as read, before anything reaches the
// archive: the group record's fields, the raw names block and the device
// image of each memory object by its slot in the configuration set.
struct PlantFileGroup {
    QByteArray namesBlock;
    std::array<qint16, 15> modules{};
    qint16 networkAdd = 0;
    qint16 nextNetworkAdd = 0;
    qint16 startNetworkAdd = 0;
    qint16 tipoImpianto = 0;
    qint16 tipoComunicazione = 0;
    QString telephoneNumber;
    std::array<QByteArray, 19> images;
    qint32 resetList = 0;
};

// A whole plant file, checked: every block complete, the plant's kind and
// addresses the same in every block.
struct PlantFileContent {
    std::vector<PlantFileGroup> groups;
};

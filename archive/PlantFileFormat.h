#pragma once

#include <QByteArray>
#include <QString>

// The layout of a plant file (".QDX"): a 56-byte header (the program file's
// name padded with blanks to 50 bytes, major and minor version, the edition
// number), then one block per group: the group record part, the device images
// of the group's 19 memory objects and the 32-bit reset list. Numbers are
// little-endian, 16-bit numbers signed, texts Windows-1252.
class PlantFileFormat {
public:
    static constexpr int NameFieldLength = 50;
    static constexpr int HeaderSize = 56;
    static constexpr qint16 MajorVersion = 1;
    static constexpr qint16 MinorVersion = 222;
    // The oldest minor version whose files this program reads.
    static constexpr qint16 MinimumMinorVersion = 220;

    // Group block: names block, real address, 15 module codes, relative,
    // next and start addresses, plant and communication types, telephone.
    static constexpr int NamesBlockSize = 256;
    static constexpr int TelephoneLength = 15;
    static constexpr int GroupRecordSize = 313;
    static constexpr int ResetListSize = 4;
    // The master's four images in file order: main, PV, temperature, SMS.
    static constexpr int MasterImagesSize = 56 + 22 + 20 + 84;
    static constexpr int SmallestBlock = GroupRecordSize + MasterImagesSize + 15 * 2 + ResetListSize;
    static constexpr int LargestBlock = GroupRecordSize + MasterImagesSize + 15 * 56 + ResetListSize;

    // Groups a plant file may hold: as many as RS485 addresses, ten in a GSM
    // plant (one modem per group).
    static constexpr int MaxGroups = 247;
    static constexpr int MaxModemGroups = 10;
    static constexpr int MaxAddress = 247;
    static constexpr qint64 MaxFileSize = HeaderSize + qint64{MaxGroups} * LargestBlock;

    // The slots of the group's configuration set in the order their images are written.
    static constexpr int ImageOrder[19] = {0, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

    // The bytes of a bus position's image for its module code; -1 for a code
    // that names no module kind.
    static int BusImageSize(qint32 code);
    // The header of this program: its file name, versions and edition.
    static QByteArray Header();
    // The program-name field of a header as the program compares it: the
    // running program's file name in Windows-1252, at most 50 bytes.
    static QByteArray ProgramNameField();
    // The edition's number: 0 Italian, 1 English, 2 Spanish, 3 German,
    // 4 French, from the last three letters of the program file's name
    // (English for a name without an edition).
    static qint16 EditionNumber();
};

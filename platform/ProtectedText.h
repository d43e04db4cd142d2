#pragma once

#include <QString>
#include <optional>

// Secrets kept in the user's settings (the password of the communication
// settings) are stored encrypted with a key of the user's own: 32 random bytes
// in a key file beside the settings store, readable by its owner only. The
// stored form is "sodium:" + base64(nonce + ciphertext with its tag).
//
// The key file is created on the first Protect with mode 0600. A key file that
// others may read, that belongs to another user or that does not hold exactly
// 32 bytes is never used: the call raises ProgramError (70 for the rights,
// 75 for the rest) naming the file and what to do.
class ProtectedText {
public:
    // $XDG_CONFIG_HOME/Ixa-LumenDesk/Ixa-LumenDesk.key (~/.config when unset).
    static QString KeyFilePath();

    // A fresh random nonce every call: one text never gives the same form twice.
    static QString Protect(const QString& plain);

    // A text without the "sodium:" prefix is a value written in clear and is
    // returned as it stands. A damaged value, one protected with another key,
    // or any protected value while the key file is missing gives no value
    // (the missing key file is not created).
    static std::optional<QString> Unprotect(const QString& stored);

    // True for a text in the protected form (whether or not it can be opened).
    static bool IsProtected(const QString& stored);
};

#pragma once

#include <QString>
#include <memory>

// A small file system of its own mounted on a test's folder, for the faults
// a plain folder cannot give a process running as root: a full disk and a
// read-only folder. Unmounted when the object goes. Mounting needs the
// right to mount (root in the test containers); where it is refused, Mount
// answers null and says why, and the test skips that case with the reason.
class TestMount {
public:
    ~TestMount();
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    // A tmpfs of `bytes` on `folder` (which must exist), read-only when asked.
    static std::unique_ptr<TestMount> Tmpfs(const QString& folder, qint64 bytes, bool readOnly, QString* why);
    // Fills the file system up with one file; true when it is full.
    bool Fill();
    // Removes what Fill wrote.
    void Unfill();
    const QString& folder() const { return m_Folder; }

private:
    explicit TestMount(QString folder) : m_Folder(std::move(folder)) {}
    QString FillerPath() const;

    QString m_Folder;
};

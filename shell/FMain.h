#pragma once

#include <QWidget>

// The program's main window: toolbar of the seven commands, message area and
// status strip. Its load (archive, settings objects, command enabling) runs
// when it is first shown.
class FMain : public QWidget {
    Q_OBJECT

public:
    explicit FMain(QWidget* parent = nullptr);
    ~FMain() override;
};

#include "shell/FMain.h"

FMain::FMain(QWidget* parent) : QWidget(parent) {}

FMain::~FMain() = default;

#include "shell/FAbout.h"

FAbout::FAbout(QWidget* owner) : QDialog(owner) {}

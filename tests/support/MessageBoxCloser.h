#pragma once

// Accepts every message box as soon as it shows, after writing
// "box[<title>|<text>]" to standard error: for tests of code that shows a
// modal box (a death test can then match what the box said).
void CloseMessageBoxesWhenShown();

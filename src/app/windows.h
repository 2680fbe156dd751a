#pragma once
// The working windows of the client, each registered with the main window under its menu
// item's name. The client and the screenshot program call this once, before the main window
// is built.

void registerWindows();

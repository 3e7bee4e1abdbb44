// The dialogs library's Qt windows, each made the rules' windows of its kind
// by one call; InstallQtVitrelDialogs makes them all (the shared library
// calls it when it is loaded; tests of the objects call what they need).
#pragma once

// The gate, the splash and the library's messages (dialogs.cpp).
void InstallQtVitrelUi();
// Customer selection, information, notes and quote customers.
void InstallQtCustomerUi();
// The item dialogs.
void InstallQtItemDialogs();
// The override prices and the cost manager.
void InstallQtOverrideUi();
// The order header.
void InstallQtOrderHeaderUi();

void InstallQtVitrelDialogs();

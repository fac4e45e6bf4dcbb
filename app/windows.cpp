/*
 * Allocates and deletes the windows that other code reaches through the global Form pointers.
 */
#include "app/windows.h"

#include "app/Titul.h"
#include "app/about.h"
#include "match/Game.h"
#include "match/ngam.h"
#include "match/schet.h"
#include "settings/optio.h"

void createWindows() {
    Form1 = new TForm1();
    Form2 = new TForm2();
    Form4 = new TForm4();
    Form5 = new TForm5();
    Form3 = new TForm3();
    Form61 = new TForm61();
}

void destroyWindows() {
    // The pointers are not reset here, so none may be used until createWindows() runs again.
    delete Form61;
    delete Form3;
    delete Form5;
    delete Form4;
    delete Form2;
    delete Form1;
}

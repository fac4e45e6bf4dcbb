// The bot: player 2 played by the program.

#include "match/Game.h"

// The bot's tracking, steps and returns arrive with the bot.
void TForm2::botStep() {}

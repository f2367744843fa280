#pragma once

// Makes the widget factory build the text widget classes from their records
// ('txwg', 'tiwg', 'tewg'). Called once at start-up; 0 or the factory's code.
int RegisterTextWidgets();

#pragma once

// The font manager: set up once with the application object and released with it.
class gCFont {
public:
    static void InitializeManager();
    static void ShutDownManager();
};

// Preferences of a first start: the exported preferences, once saved, override them.

// Video: the OpenGL device, windowed at 800 x 600.
$pref::Video::allowOpenGL = true;
$pref::Video::displayDevice = "OpenGL";
$pref::Video::resolution = "800 600 32";
$pref::Video::fullScreen = false;

// Preferences of a first start: the exported preferences, once saved, override them.

// Video: the OpenGL device, windowed at 800 x 600.
$pref::Video::allowOpenGL = true;
$pref::Video::displayDevice = "OpenGL";
$pref::Video::resolution = "800 600 32";
$pref::Video::fullScreen = false;

// Sound: the window starts the audio driver unless this is false.
$pref::Audio::enabled = true;

// The computer player's thinking in the log, for whoever tunes it.
$pref::Pool::debugLog = false;

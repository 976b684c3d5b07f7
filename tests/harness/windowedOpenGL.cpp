/*
 * Stores display preferences as console variables and opens nothing itself, so it has to run
 * before the code that reads them.
 */
#include "harness/windowedOpenGL.h"

#include "console/console.h"

void morvel::test::preferWindowedOpenGL()
{
   Con::setVariable("$pref::Video::displayDevice", "OpenGL");
   Con::setBoolVariable("$pref::Video::allowOpenGL", true);
   Con::setVariable("$pref::Video::resolution", "800 600 32");
   Con::setBoolVariable("$pref::Video::fullScreen", false);
   Con::setBoolVariable("$pref::Video::safeModeOn", false);
   Con::setBoolVariable("$DisableSystemProfiling", true);
}

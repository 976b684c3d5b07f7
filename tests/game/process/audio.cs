// No terminal console: the end of its input would quit before the scheduled check.
echo("driver" SPC OpenALInitDriver());
datablock AudioDescription(Effect) { volume = 0.5; type = 3; };
datablock AudioDescription(Music) { isStreaming = true; isLooping = true; };
datablock AudioProfile(Beep) { description = Effect; filename = "beep.wav"; preload = true; };
datablock AudioProfile(Song) { description = Music; filename = "beep.wav"; };
$beep = alxPlay(Beep);
$song = alxPlay(Song);
echo("playing" SPC alxIsPlaying($beep) SPC alxIsPlaying($song) SPC ($song > $beep));
echo("too quiet" SPC alxSetChannelVolume(3, 0.01) SPC alxPlay(Beep));
echo("listener" SPC alGetListener3f("AL_POSITION"));
function finish()
{
   echo("looping" SPC alxIsPlaying($song) SPC "ended" SPC !alxIsPlaying($beep));
   quit();
}
function onExit()
{
   echo("onExit");
}
schedule(600, 0, "finish");

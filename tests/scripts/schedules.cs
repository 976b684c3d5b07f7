// Events on virtual time: schedules run in time order after the file has run.
function tick(%label) { echo("tick " @ %label); }
function SimObject::ping(%this, %n) { echo(%this.getName() @ " ping " @ %n); }

schedule(300, 0, tick, "late");
schedule(100, 0, tick, "early");
$id = schedule(200, 0, tick, "cancelled");
cancel($id);
new SimObject(Pinger);
Pinger.schedule(150, ping, 1);
new SimObject(Gone);
Gone.schedule(120, ping, 2);
Gone.delete();
echo("file done");

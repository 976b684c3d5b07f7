// Stand-ins for the table side's functions, for a game that has none of its own.
function onlineConnectionLost(%reason) { echo("stub: connection lost: " @ %reason); }
function ruxOnGameConnect(%success) { echo("stub: game connect " @ %success); }

// Bots driven by a state machine whose states are names told apart with switch$.
function nextState(%state, %bot)
{
   switch$ (%state)
   {
      case "idle":
         if ($botHealth[%bot] < 30)
            return "flee";
         return "patrol";
      case "patrol":
         $botX[%bot] = ($botX[%bot] + 3) % 100;
         if ($botX[%bot] > 80)
            return "attack";
         return "patrol";
      case "attack":
         $botHealth[%bot] -= 7;
         if ($botHealth[%bot] < 30)
            return "flee";
         return "reload";
      case "reload":
         return "attack";
      case "flee":
         $botX[%bot] = ($botX[%bot] + 97) % 100;
         $botHealth[%bot] += 11;
         if ($botHealth[%bot] > 90)
            return "idle";
         return "flee";
      default:
         return "idle";
   }
}

function run()
{
   for (%bot = 0; %bot < 16; %bot++)
   {
      $botState[%bot] = "idle";
      $botHealth[%bot] = 50 + %bot * 3;
      $botX[%bot] = %bot * 6;
   }
   %checksum = 0;
   for (%tick = 0; %tick < 3000; %tick++)
      for (%bot = 0; %bot < 16; %bot++)
      {
         %state = nextState($botState[%bot], %bot);
         $botState[%bot] = %state;
         %checksum = (%checksum * 5 + strlen(%state) + $botX[%bot]) % 1000003;
      }
   return %checksum;
}

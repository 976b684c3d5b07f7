// Waves of enemies, each carrying a weapon object: made, fought, and deleted as they fall.
function Enemy::takeHit(%this, %damage)
{
   %this.health -= %damage;
   return %this.health <= 0;
}

function Enemy::attack(%this)
{
   return %this.weapon.damage * %this.level;
}

function spawnEnemy(%set, %index, %wave)
{
   %enemy = new ScriptObject()
   {
      class = "Enemy";
      health = 20 + (%index * 7 + %wave) % 30;
      toughness = %index % 5;
      level = 1 + %index % 3;
   };
   %enemy.weapon = new ScriptObject()
   {
      damage = 1 + (%index + %wave) % 4;
   };
   %set.add(%enemy);
   return %enemy;
}

function killEnemy(%set, %enemy)
{
   %set.remove(%enemy);
   %enemy.weapon.delete();
   %enemy.delete();
}

function run()
{
   %set = new SimSet();
   %checksum = 0;
   for (%wave = 0; %wave < 100; %wave++)
   {
      for (%i = 0; %i < 30; %i++)
         spawnEnemy(%set, %i, %wave);
      %round = 0;
      while (%set.getCount() > 0)
      {
         %round++;
         %playerDamage = 0;
         for (%i = %set.getCount() - 1; %i >= 0; %i--)
         {
            %enemy = %set.getObject(%i);
            %playerDamage += %enemy.attack();
            if (%enemy.takeHit(3 + (%round + %enemy.toughness) % 5))
               killEnemy(%set, %enemy);
         }
         %checksum = (%checksum * 7 + %playerDamage) % 1000003;
      }
   }
   %set.delete();
   return %checksum;
}

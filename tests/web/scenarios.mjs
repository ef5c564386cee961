// The scripted fights both builds play: the same command line and script, pictures at the same
// virtual moments (ms).
export const scenarios = {
  computer: {
    args: ['--fight', 'n', 'm', '--seed', '7', '--until', '6000'],
    script: '',
    shots: [1500, 4500],
  },
  'two-player-pause': {
    args: ['--fight', 'g', 'i', '--two-player', '--until', '7000'],
    script: [
      'pass:20 down D', '+600 up D', '+0 down LEFT', '+500 up LEFT',
      '+100 tap COMMA', '+300 tap NUMPAD0', '+200 tap P', '+1500 tap P', '+300 tap PERIOD',
    ].join('\n'),
    shots: [2000, 3500, 6500],
  },
  training: {
    args: ['--fight', 'n', 'm', '--training', '--until', '5000'],
    script: ['pass:20 down D', '+400 up D', '+100 tap COMMA', '+300 tap PERIOD', '+300 down S', '+500 up S'].join('\n'),
    shots: [1200, 3000, 4800],
  },
};
